#include <array>

#include "cli/cli_arguments.h"
#include "cli/cli_session.h"
#include "cli/commands.h"

namespace quaystone {

int RunSearchNewPackagesCommand(std::span<const std::string> args, CliContext& context) {
  static constexpr std::array<OptionSpec, 1> kSpecs = {{{"--dir", true}}};
  const ParsedArguments parsed = ParseArguments("search-new-packages", args, kSpecs);
  if (ShowHelpIfAsked(parsed, "search-new-packages", context)) return ExitDone;
  const std::string dir = RequiredInstallFileDir(parsed, "search-new-packages");

  CliSession session(context.environment);
  session.Installer().SetInstallFileDir(dir);
  std::vector<std::string> packages;
  session.Installer().SearchNewPackages(packages);
  for (const std::string& package : packages) context.out << package << "\n";
  return ExitDone;
}

}  // namespace quaystone
