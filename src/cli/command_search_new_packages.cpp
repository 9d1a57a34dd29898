#include "cli/cli_arguments.h"
#include "cli/cli_session.h"
#include "cli/commands.h"

namespace quaystone {

int RunSearchNewPackagesCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::search_new_packages), args);
  if (ShowHelpIfAsked(parsed, "search-new-packages", context)) return ExitDone;
  const std::string dir = InstallFileDirOption(parsed);

  CliSession session(context.environment);
  session.Installer().SetInstallFileDir(dir);
  std::vector<std::string> packages;
  session.Installer().SearchNewPackages(packages);
  for (const std::string& package : packages) context.out << package << "\n";
  return ExitDone;
}

}  // namespace quaystone
