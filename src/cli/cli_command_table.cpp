/*
 * Holds the table of commands with their names, limits and help texts, and the lookups over it.
 * RunCli turns the typed name into a CliCommand with FindCommand, while ParseArguments takes the
 * name for its messages and the limit on positionals from an entry. The table is constant data
 * with static storage, so the spans, references and string views handed out stay valid throughout
 * the run.
 */
#include "cli/cli_command_table.h"

#include <algorithm>

namespace quaystone {
namespace {

// A field left out keeps its default; without max_positionals a command takes no plain words, so
// "ides foo" is refused as an unexpected argument. The order differs from that of the enum (Status
// stands before SearchNewPackages), so an enumerator's value is no index into this table.
// Designated initializers must follow the order of the struct's members.
constexpr CliCommandInfo kCommands[] = {
    {.command = CliCommand::Ides, .name = "ides", .summary = "the detected IDEs and what they can do"},
    {.command = CliCommand::Components,
     .name = "components",
     .summary = "each IDE's component states and options for DIR",
     .notes = "  Without --ide, every IDE.\n"},
    {.command = CliCommand::Install,
     .name = "install",
     .summary = "installs the components of DIR into the IDEs",
     .notes = "  Without --ide, every IDE that has a component to install.\n"
              "  An option that an IDE cannot do is left out for that IDE.\n"},
    {.command = CliCommand::Uninstall,
     .name = "uninstall",
     .summary = "removes what an install put into the IDEs"},
    {.command = CliCommand::Status,
     .name = "status",
     .summary = "what is installed in each IDE, and what of it is broken",
     .notes = "  Without --ide, every IDE.\n"},
    {.command = CliCommand::SearchNewPackages,
     .name = "search-new-packages",
     .summary = "package sources in DIR that the profile does not list"},
    {.command = CliCommand::Profile,
     .name = "profile",
     .arguments = "show|path|export [FILE]|delete",
     .max_positionals = 2,
     .summary = "the catalogue in use and the custom profile",
     .notes = "  show           the catalogue in use and where it comes from\n"
              "  path           the custom profile's path\n"
              "  export [FILE]  write the built-in profile to FILE, by default the custom profile's path\n"
              "  delete         delete the custom profile\n"},
    {.command = CliCommand::Restore,
     .name = "restore",
     .arguments = "[RUN]",
     .max_positionals = 1,
     .summary = "puts back the settings that a run changed",
     .notes = "  RUN is a run's id as `history` lists it; by default the last run.\n"
              "  Says per IDE how many settings went back; --verbose lists them.\n"
              "  A setting changed since the run is kept and listed, unless --force.\n"},
    {.command = CliCommand::History,
     .name = "history",
     .summary = "the runs recorded on this machine, and whether each can be restored"},
};

}  // namespace

std::span<const CliCommandInfo> CliCommands() { return kCommands; }

const CliCommandInfo& CommandInfo(CliCommand command) {
  // The found entry is dereferenced without a test for the end, which relies on each enumerator of
  // CliCommand having an entry in the table.
  return *std::ranges::find(kCommands, command, &CliCommandInfo::command);
}

std::optional<CliCommand> FindCommand(std::string_view name) {
  for (const CliCommandInfo& info : kCommands) {
    // The comparison is exact and heeds case, so "Install" is not found.
    if (info.name == name) return info.command;
  }
  return std::nullopt;
}

}  // namespace quaystone
