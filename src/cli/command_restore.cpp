/*
 * Restores what a run changed and reports the outcome. It settles the arguments and help first,
 * opens the registry, lets RestoreRun do the work, and prints the lines made from its report.
 */
#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/machine_registry.h"
#include "engine/restore_summary.h"
#include "engine/run_restore.h"

namespace quaystone {

int RunRestoreCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Restore), args);
  if (ShowHelpIfAsked(parsed, "restore", context)) return ExitDone;
  const std::unique_ptr<Registry> registry = OpenCliRegistry(context.environment);
  const std::string run_id = parsed.Positionals().empty() ? std::string() : parsed.Positionals().front();
  const RestoreReport report = RestoreRun(*registry, run_id, parsed.Has("--force"));
  // The hint takes the id from the report, not from the argument, which may have been left out.
  const std::string force_hint = "quaystone-cli restore " + report.run_id + " --force puts them back";
  for (const std::string& line : RestoreSummaryLines(report, force_hint, parsed.Has("--verbose")))
    context.out << line << "\n";
  // Errors collected in the report come after the summary and only change the exit code.
  return report.errors.empty() ? ExitDone : ExitStoppedOrFailed;
}

}  // namespace quaystone
