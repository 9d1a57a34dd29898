#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_arguments.h"
#include "engine/run_plan.h"

namespace quaystone {

// What every command writes to and reads from.
struct CliContext {
  std::ostream& out;
  std::ostream& err;
  const CliEnvironment& environment;
};

// Writes the command's help when the arguments ask for it, and answers whether they did.
bool ShowHelpIfAsked(const ParsedArguments& parsed, std::string_view command, CliContext& context);
// The installation file directory of --dir (which the parser requires); raises
// an Error when it is not a folder.
std::string InstallFileDirOption(const ParsedArguments& parsed);

// Each command gets the arguments after its name and answers the exit code.
// Usage errors and errors before a run propagate (UsageError, Error).
int RunIDEsCommand(std::span<const std::string> args, CliContext& context);
int RunComponentsCommand(std::span<const std::string> args, CliContext& context);
int RunInstallCommand(std::span<const std::string> args, CliContext& context);
int RunUninstallCommand(std::span<const std::string> args, CliContext& context);
int RunSearchNewPackagesCommand(std::span<const std::string> args, CliContext& context);
int RunProfileCommand(std::span<const std::string> args, CliContext& context);
int RunStatusCommand(std::span<const std::string> args, CliContext& context);

// Writes the plan of a run (--dry-run) and answers ExitDone: nothing was changed.
int WriteRunPlan(const std::vector<IdeRunPlan>& plans, CliContext& context);
int RunRestoreCommand(std::span<const std::string> args, CliContext& context);
int RunHistoryCommand(std::span<const std::string> args, CliContext& context);

}  // namespace quaystone
