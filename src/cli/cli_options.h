#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/cli_command_table.h"
#include "engine/installer_types.h"

namespace quaystone {

// Whether an option may be given more than once; each mention adds a value.
enum class Repeat { Once, Many };

// What an option does to an IDE's install options, as ticking in the option tree does.
enum class OptionChange { None, Include, Exclude };
struct InstallOptionEffect {
  OptionChange change = OptionChange::None;
  TDxInstallOption option = dxioAddBrowsingPath;
};

// One option of the command line. The parser, the help and the install
// options all read these, so an option is declared here once.
struct CliOption {
  std::string_view name{};   // with its leading "--"
  std::string_view value{};  // the value's placeholder in the help ("DIR"); empty for a flag
  Repeat repeat = Repeat::Once;
  CommandSet accepted_by{};       // the commands that take it
  CommandSet required_by{};       // the commands that cannot do without it
  CommandSet alternative_in{};    // the commands that need exactly one of their alternatives
  std::string_view help{};        // one line for the command's help, without a full stop
  std::string_view value_help{};  // what the value may be, told once below the options
  InstallOptionEffect install_option{};
};

// Every option, in the order the synopses and helps list them.
std::span<const CliOption> CliOptions();
// The option of that name in the table; null when none has it.
const CliOption* FindOption(std::span<const CliOption> options, std::string_view name);
// "--dir DIR", or "--all" for a flag: as the synopsis and the messages name the option.
std::string OptionWithValue(const CliOption& option);

}  // namespace quaystone
