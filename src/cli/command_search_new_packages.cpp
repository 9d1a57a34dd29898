/*
 * Lists the packages that SearchNewPackages finds for the folder given with --dir, as plain lines
 * or as one JSON document. The folder is checked before the session is opened.
 */
#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/listing_json.h"

namespace quaystone {

int RunSearchNewPackagesCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::SearchNewPackages), args);
  if (ShowHelpIfAsked(parsed, "search-new-packages", context)) return ExitDone;
  const std::string dir = InstallFileDirOption(parsed);

  CliSession session(context.environment);
  // The search takes no folder itself, so the installer must be told of it first.
  session.Installer().SetInstallFileDir(dir);
  std::vector<std::string> packages;
  session.Installer().SearchNewPackages(packages);
  // The JSON form returns early: an empty result is an empty array there, without the note below.
  if (parsed.Has("--json")) {
    context.out << JsonText(NewPackagesDocument(dir, packages));
    return ExitDone;
  }
  for (const std::string& package : packages) context.out << package << "\n";
  // On the error stream, so that the output stays a list a script can read.
  if (packages.empty())
    context.err << "No package source in " << dir << " is missing from the profile." << std::endl;
  return ExitDone;
}

}  // namespace quaystone
