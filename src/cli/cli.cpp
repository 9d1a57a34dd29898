#include "cli/cli.h"

#include <array>
#include <span>
#include <string_view>

#include "base/error.h"
#include "cli/cli_arguments.h"
#include "cli/cli_usage.h"
#include "cli/commands.h"
#include "util/app_version.h"

namespace quaystone {
namespace {

using CommandFunction = int (*)(std::span<const std::string>, CliContext&);

struct Command {
  std::string_view name;
  CommandFunction run;
};

constexpr std::array<Command, 6> kCommands = {{{"ides", RunIDEsCommand},
                                               {"components", RunComponentsCommand},
                                               {"install", RunInstallCommand},
                                               {"uninstall", RunUninstallCommand},
                                               {"search-new-packages", RunSearchNewPackagesCommand},
                                               {"profile", RunProfileCommand}}};

CommandFunction FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return command.run;
  }
  return nullptr;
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
    out << GetAppVersionText() << "\n";
    return ExitDone;
  }
  const CommandFunction command = FindCommand(first);
  if (!command) {
    err << "quaystone-cli: unknown command \"" << first << "\"; quaystone-cli --help lists the commands"
        << std::endl;
    return ExitBadUsage;
  }
  CliContext context{out, err, environment};
  try {
    return command(std::span<const std::string>(args).subspan(1), context);
  } catch (const UsageError& error) {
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
