/*
 * Describes the IDEs that a new session detects and writes them as text or JSON; finding none is a
 * normal result with ExitDone.
 */
#include <array>

#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/ide_report.h"

namespace quaystone {

int RunIDEsCommand(std::span<const std::string> args, CliContext& context) {
  static constexpr std::array<OptionSpec, 1> kSpecs = {{{"--json"}}};
  const ParsedArguments parsed = ParseArguments("ides", args, kSpecs);
  if (ShowHelpIfAsked(parsed, "ides", context)) return ExitDone;
  CliSession session(context.environment);
  const std::vector<IDEDescription> IDEs = DescribeIDEs(session.Installer());
  // Tested before the empty list, so that --json yields a document even when no IDE was found.
  if (parsed.Has("--json")) {
    context.out << JsonText(IDEsDocument(IDEs));
  } else if (IDEs.empty()) {
    context.out << "No IDE is installed.\n";
  } else {
    WriteIDEsText(context.out, IDEs);
  }
  return ExitDone;
}

}  // namespace quaystone
