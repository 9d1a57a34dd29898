/*
 * Small steps that the command functions share: answering a help request, reading --dir and
 * printing a dry run's plan.
 */
#include "cli/cli_session.h"
#include "cli/cli_usage.h"
#include "cli/commands.h"

namespace quaystone {

bool ShowHelpIfAsked(const ParsedArguments& parsed, std::string_view command, CliContext& context) {
  // The caller must return when this yields true, since the help has then been written.
  if (parsed.HelpRequested()) context.out << CommandUsage(command);
  return parsed.HelpRequested();
}

std::string InstallFileDirOption(const ParsedArguments& parsed) {
  return InstallFileDirArgument(parsed.Value("--dir"));
}

int WriteRunPlan(const std::vector<IdeRunPlan>& plans, CliContext& context) {
  context.out << "Plan (nothing is changed; every compile is taken to succeed):\n";
  for (const std::string& line : RunPlanLines(plans)) context.out << line << "\n";
  return ExitDone;
}

}  // namespace quaystone
