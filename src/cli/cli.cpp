/*
 * Turns one command line into an exit code. RunCli answers the help and version forms itself,
 * looks the command up in the command table and passes the remaining words, unparsed, to that
 * command's function together with the streams and the environment. Text that was asked for goes
 * to out and complaints go to err. A std::exception that leaves a command ends here as a message
 * and an exit code.
 */
#include "cli/cli.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "cli/cli_arguments.h"
#include "cli/cli_command_table.h"
#include "cli/cli_usage.h"
#include "cli/commands.h"
#include "cli/did_you_mean.h"
#include "cli/unfinished_run_note.h"
#include "util/app_version.h"

namespace quaystone {
namespace {

using CommandFunction = int (*)(std::span<const std::string>, CliContext&);

// RunCli calls the result without testing it, so each command in the table needs a case here.
// Without a default label, compilers can warn about an enumerator that has none.
CommandFunction CommandFunctionOf(CliCommand command) {
  switch (command) {
    case CliCommand::Ides:
      return RunIDEsCommand;
    case CliCommand::Components:
      return RunComponentsCommand;
    case CliCommand::Install:
      return RunInstallCommand;
    case CliCommand::Uninstall:
      return RunUninstallCommand;
    case CliCommand::SearchNewPackages:
      return RunSearchNewPackagesCommand;
    case CliCommand::Profile:
      return RunProfileCommand;
    case CliCommand::Status:
      return RunStatusCommand;
    case CliCommand::Restore:
      return RunRestoreCommand;
    case CliCommand::History:
      return RunHistoryCommand;
  }
  return nullptr;
}

std::string UnknownCommandMessage(const std::string& name) {
  // RunCli handles "help" itself and the command table does not hold it, so it is added by hand to
  // be suggested for a typing error.
  std::vector<std::string_view> names{"help"};
  for (const CliCommandInfo& command : CliCommands()) names.push_back(command.name);
  const std::string closest = ClosestName(name, names);
  return "quaystone-cli: unknown command \"" + name + "\"; " +
         (closest.empty() ? "quaystone-cli --help lists the commands" : "did you mean " + closest + "?");
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment) {
  if (args.empty()) {
    err << ProgramUsage();
    return ExitBadUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h") {
    out << ProgramUsage();
    return ExitDone;
  }
  if (first == "--version") {
    out << "quaystone-cli " << GetAppVersionNumber() << "\n";
    return ExitDone;
  }
  // "help COMMAND" is "COMMAND --help"; "help" alone the program's help.
  const bool help = first == "help";
  if (help && args.size() == 1) {
    out << ProgramUsage();
    return ExitDone;
  }
  if (help && args.size() > 2) {
    err << "quaystone-cli: help takes one command, not \"" << args[2] << "\"" << std::endl;
    return ExitBadUsage;
  }
  // When help is set, the size checks above leave exactly two arguments, so args[1] exists.
  const std::string& name = help ? args[1] : first;
  const std::optional<CliCommand> found = FindCommand(name);
  if (!found) {
    err << UnknownCommandMessage(name) << std::endl;
    return ExitBadUsage;
  }
  if (help) {
    out << CommandUsage(name);
    return ExitDone;
  }
  CliContext context{out, err, environment};
  // The note is given only err, which keeps it out of what the command prints to out, such as a
  // JSON document.
  if (*found != CliCommand::Restore && *found != CliCommand::History) NoteUnfinishedRun(environment, err);
  try {
    // The command's name is dropped from the view; the span points into args, which outlives the
    // call.
    return CommandFunctionOf(*found)(std::span<const std::string>(args).subspan(1), context);
  } catch (const UsageError& error) {
    // UsageError derives from Error, so its handler must stand before the one for Error; otherwise
    // the program name would be missing from the message.
    err << "quaystone-cli: " << error.what() << std::endl;
    return ExitBadUsage;
  } catch (const Error& error) {
    // A run reports its own errors; what arrives here came before anything changed.
    err << error.what() << std::endl;
    return ExitBadUsage;
  } catch (const std::exception& error) {
    err << "quaystone-cli: " << error.what() << std::endl;
    return ExitStoppedOrFailed;
  }
}

}  // namespace quaystone
