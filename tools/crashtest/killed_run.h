#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/run_journal.h"

namespace quaystone::crashtest {

// The ids of the journals that stand in the folder.
std::set<std::string> JournalIds(const std::vector<RunJournal>& journals);

// The journal that the killed run left among journals, given the ids that
// stood before it started: the newest one not restored yet. Null when the run
// was killed before its first change (it left none).
std::optional<std::string> KilledRunJournal(const std::vector<RunJournal>& journals,
                                            const std::set<std::string>& ids_before);

}  // namespace quaystone::crashtest
