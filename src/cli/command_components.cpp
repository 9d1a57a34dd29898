/*
 * Lists the components of an installation directory as the selected IDEs see them, one column
 * description per IDE. The session supplies the installer, which is given the directory before
 * DescribeIDEColumn reads from it; text and JSON are then written from the same columns.
 */
#include <array>

#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/component_report.h"
#include "cli/ide_selection.h"

namespace quaystone {

int RunComponentsCommand(std::span<const std::string> args, CliContext& context) {
  static constexpr std::array<OptionSpec, 3> kSpecs = {{{"--dir", true}, {"--ide", true, true}, {"--json"}}};
  const ParsedArguments parsed = ParseArguments("components", args, kSpecs);
  if (ShowHelpIfAsked(parsed, "components", context)) return ExitDone;
  const std::string dir = RequiredInstallFileDir(parsed, "components");

  CliSession session(context.environment);
  TDxInstaller& installer = session.Installer();
  const TDxIDEArray IDEs = SelectIDEs(installer.IDEs(), parsed.Values("--ide"));
  installer.SetInstallFileDir(dir);
  std::vector<IDEColumn> columns;
  for (TJclBorRADToolInstallation* IDE : IDEs) {
    // The index counts among all detected IDEs, not among the selected ones: if only the third
    // detected IDE is selected, 2 is passed, not 0.
    columns.push_back(DescribeIDEColumn(installer, installer.IDEs().IndexOf(IDE)));
  }
  const std::string version = TDxProfile::GetDxBuildNumberAsVersion(TDxProfile::GetDxBuildNumber(dir));

  if (parsed.Has("--json")) {
    context.out << JsonText(ComponentsDocument(dir, version, columns));
    return ExitDone;
  }
  context.out << "Installation File Directory: " << dir << "\n"
              << "Version: " << version << "\n";
  for (const IDEColumn& column : columns) {
    context.out << "\n";
    WriteIDEColumnText(context.out, column);
  }
  return ExitDone;
}

}  // namespace quaystone
