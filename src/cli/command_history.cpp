/*
 * Lists the recorded runs, as a table or as JSON, and what a restore could still do for each. The
 * journals are read from the registry first, then compared with the settings of today; the two
 * resulting vectors run in parallel, so one index serves both. Nothing is written to the registry
 * here.
 */
#include <iomanip>
#include <nlohmann/json.hpp>

#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/commands.h"
#include "cli/machine_registry.h"
#include "engine/later_run_changes.h"
#include "platform/run_journal.h"

namespace quaystone {
namespace {

std::string OutcomeText(const RunJournal& journal) {
  return journal.Open() ? "did not end (killed?)" : journal.outcome;
}

// changed_since: the settings of the run that a restore now leaves alone.
std::string RestorableText(const RunJournal& journal, int changed_since) {
  // The order matters: a run already restored says so whatever Restorable() answers. With 3
  // settings changed since, a restorable run reads "yes, 3 changed since".
  if (!journal.restored.empty()) return "restored";
  if (!journal.Restorable()) return "no";
  return changed_since == 0 ? "yes" : "yes, " + std::to_string(changed_since) + " changed since";
}

std::string JoinIDEs(const std::vector<std::string>& ides) {
  std::string text;
  for (const std::string& ide : ides) text += (text.empty() ? "" : ", ") + ide;
  return text;
}

}  // namespace

int RunHistoryCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::History), args);
  if (ShowHelpIfAsked(parsed, "history", context)) return ExitDone;
  const std::unique_ptr<Registry> registry = OpenCliRegistry(context.environment);
  const std::vector<RunJournal> journals = ReadRunJournals(*registry);
  const std::vector<LaterChanges> changed = SettingsChangedSinceRuns(*registry, journals);
  // Handled before the test for an empty history, so a script gets a document with an empty "runs"
  // array rather than a message.
  if (parsed.Has("--json")) {
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < journals.size(); ++index) {
      const RunJournal& journal = journals[index];
      // A braced list of pairs that each begin with a string becomes a JSON object; ordered_json
      // keeps the keys in the order written here.
      runs.push_back({{"id", journal.id},
                      {"started", journal.started},
                      {"command", journal.command},
                      {"ides", journal.ides},
                      {"outcome", journal.Open() ? "unfinished" : journal.outcome},
                      {"restored", journal.restored},
                      {"restorable", journal.Restorable()},
                      {"changed_since_run", changed[index].changed_since},
                      {"changed_by_later_runs", changed[index].by_later_runs}});
    }
    context.out << JsonText({{"runs", runs}}) << "\n";
    return ExitDone;
  }
  if (journals.empty()) {
    // The note goes to standard error and the exit code stays ExitDone: an empty history is no
    // failure.
    context.err << "No run has been recorded in " << registry->JournalFolder() << "." << std::endl;
    return ExitDone;
  }
  // std::left lasts for the rows below, while setw holds for one field and is repeated. The widths
  // are minimums: "did not end (killed?)" takes 21 of its 24, and a longer text would push the
  // rest of its row to the right.
  context.out << std::left << std::setw(32) << "Run" << std::setw(22) << "Started" << std::setw(11)
              << "Command" << std::setw(24) << "Outcome" << std::setw(24) << "Restorable"
              << "IDEs\n";
  for (std::size_t index = 0; index < journals.size(); ++index) {
    const RunJournal& journal = journals[index];
    context.out << std::setw(32) << journal.id << std::setw(22) << journal.started << std::setw(11)
                << journal.command << std::setw(24) << OutcomeText(journal) << std::setw(24)
                << RestorableText(journal, changed[index].changed_since) << JoinIDEs(journal.ides) << "\n";
  }
  return ExitDone;
}

}  // namespace quaystone
