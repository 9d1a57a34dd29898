#include "killed_run.h"

namespace quaystone::crashtest {

std::set<std::string> JournalIds(const std::vector<RunJournal>& journals) {
  std::set<std::string> ids;
  for (const RunJournal& journal : journals) ids.insert(journal.id);
  return ids;
}

std::optional<std::string> KilledRunJournal(const std::vector<RunJournal>& journals,
                                            const std::set<std::string>& ids_before) {
  // Open or closed: the kill may land after the journal took the run's
  // outcome, while the process still reports and exits, and the run changed
  // everything then. An older journal left open is no part of this run.
  std::optional<std::string> killed_run;
  for (const RunJournal& journal : journals) {
    if (!ids_before.contains(journal.id) && journal.restored.empty()) killed_run = journal.id;
  }
  return killed_run;
}

}  // namespace quaystone::crashtest
