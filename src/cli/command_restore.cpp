#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/machine_registry.h"
#include "engine/run_restore.h"

namespace quaystone {

int RunRestoreCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Restore), args);
  if (ShowHelpIfAsked(parsed, "restore", context)) return ExitDone;
  const std::unique_ptr<Registry> registry = OpenCliRegistry(context.environment);
  const std::string run_id = parsed.Positionals().empty() ? std::string() : parsed.Positionals().front();
  const RestoreReport report = RestoreRun(*registry, run_id, parsed.Has("--force"));
  context.out << "Restoring the run " << report.run_id << "\n";
  for (const std::string& line : report.put_back) context.out << "  " << line << "\n";
  if (report.put_back.empty()) context.out << "  Every setting was already as before the run.\n";
  if (!report.left_alone.empty()) {
    context.out << "Kept, because they changed after the run (restore --force puts them back):\n";
    for (const std::string& line : report.left_alone) context.out << "  " << line << "\n";
  }
  for (const std::string& note : report.notes) context.out << note << "\n";
  return ExitDone;
}

}  // namespace quaystone
