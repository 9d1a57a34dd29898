#include <array>

#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/ide_selection.h"

namespace quaystone {

int RunUninstallCommand(std::span<const std::string> args, CliContext& context) {
  static constexpr std::array<OptionSpec, 3> kSpecs = {{{"--ide", true, true}, {"--all"}, {"--log", true}}};
  const ParsedArguments parsed = ParseArguments("uninstall", args, kSpecs);
  if (ShowHelpIfAsked(parsed, "uninstall", context)) return ExitDone;
  if (parsed.Has("--ide") == parsed.Has("--all")) {
    throw UsageError("uninstall: give either --ide SEL (one or more) or --all");
  }
  RunSettings settings;
  settings.kind = RunKind::Uninstall;
  settings.log_file = parsed.Value("--log");

  CliSession session(context.environment);
  TDxInstaller& installer = session.Installer();
  const TDxIDEArray IDEArray =
      parsed.Has("--all") ? AllIDEs(installer.IDEs()) : SelectIDEs(installer.IDEs(), parsed.Values("--ide"));
  return ExecuteRun(installer, IDEArray, settings, context.out, context.err, context.environment);
}

}  // namespace quaystone
