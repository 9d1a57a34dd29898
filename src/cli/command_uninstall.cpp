/*
 * Uninstalls from the chosen IDEs, or prints the plan of doing so. Options go into RunSettings,
 * the session supplies the installer and its IDEs, and the run's exit code is passed on.
 */
#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/ide_selection.h"

namespace quaystone {

int RunUninstallCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Uninstall), args);
  if (ShowHelpIfAsked(parsed, "uninstall", context)) return ExitDone;
  RunSettings settings;
  settings.kind = RunKind::Uninstall;
  settings.log_file = parsed.Value("--log");
  settings.json = parsed.Has("--json");
  // Checked before the session opens, so a wrong combination fails before any IDE is looked at.
  if (settings.json && parsed.Has("--dry-run"))
    throw UsageError("uninstall: --json does not go with --dry-run; the plan is text only");

  CliSession session(context.environment);
  session.NoteWhenNoIDE(context.err);
  TDxInstaller& installer = session.Installer();
  // --all takes precedence, and then the --ide values are not looked at.
  const TDxIDEArray IDEArray =
      parsed.Has("--all") ? AllIDEs(installer.IDEs()) : SelectIDEs(installer.IDEs(), parsed.Values("--ide"));
  // A dry run must leave here, as ExecuteRun starts the real run.
  if (parsed.Has("--dry-run")) return WriteRunPlan(installer.PlanUninstall(IDEArray), context);
  return ExecuteRun(installer, IDEArray, settings, context.out, context.err, context.environment);
}

}  // namespace quaystone
