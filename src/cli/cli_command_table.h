#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quaystone {

enum class CliCommand {
  Ides,
  Components,
  Install,
  Uninstall,
  SearchNewPackages,
  Profile,
  Status,
  Restore,
  History
};

// Some of the commands, written as `CliCommand::Install | CliCommand::Components`.
class CommandSet {
 public:
  constexpr CommandSet() = default;
  constexpr CommandSet(CliCommand command) : bits_(Bit(command)) {}  // NOLINT: a set of one, implicitly

  constexpr bool Contains(CliCommand command) const { return (bits_ & Bit(command)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr CommandSet operator|(CommandSet left, CommandSet right) {
    CommandSet both;
    both.bits_ = left.bits_ | right.bits_;
    return both;
  }

 private:
  static constexpr unsigned Bit(CliCommand command) { return 1u << static_cast<unsigned>(command); }
  unsigned bits_ = 0;
};

constexpr CommandSet operator|(CliCommand left, CliCommand right) {
  return CommandSet(left) | CommandSet(right);
}

// What the help tells of a command beside its options.
struct CliCommandInfo {
  CliCommand command{};
  std::string_view name{};
  std::string_view arguments{};     // the words other than options in the synopsis; often none
  std::size_t max_positionals = 0;  // how many such words the command takes at most
  std::string_view summary{};       // one line, lower case, without a full stop
  std::string_view notes{};         // lines after the options, each indented by two blanks
};

// Every command, in the order the program's help lists them.
std::span<const CliCommandInfo> CliCommands();
const CliCommandInfo& CommandInfo(CliCommand command);
std::optional<CliCommand> FindCommand(std::string_view name);

}  // namespace quaystone
