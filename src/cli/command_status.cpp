/*
 * Reports the install status of the chosen IDEs as text or JSON. The IDEs are selected from the
 * installer's list, each is paired with its status, and one writer gets the whole list.
 */
#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/ide_selection.h"
#include "cli/status_report.h"

namespace quaystone {

int RunStatusCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Status), args);
  if (ShowHelpIfAsked(parsed, "status", context)) return ExitDone;
  CliSession session(context.environment);
  session.NoteWhenNoIDE(context.err);
  TDxInstaller& installer = session.Installer();
  const TDxIDEArray IDEArray =
      parsed.Has("--ide") ? SelectIDEs(installer.IDEs(), parsed.Values("--ide")) : AllIDEs(installer.IDEs());
  std::vector<IndexedStatus> statuses;
  // IndexOf looks in the full list, so an IDE keeps its number under --ide: the third detected IDE
  // shows as 2 even when it is the only one chosen.
  for (TJclBorRADToolInstallation* IDE : IDEArray)
    statuses.push_back({installer.IDEs().IndexOf(IDE), installer.InstallStatus(IDE)});
  // JSON is tested before emptiness, so a script gets a document even when there is no IDE.
  if (parsed.Has("--json")) {
    context.out << JsonText(StatusDocument(statuses));
  } else if (statuses.empty()) {
    context.out << "No IDE is installed.\n";
  } else {
    WriteStatusText(context.out, statuses);
  }
  return ExitDone;
}

}  // namespace quaystone
