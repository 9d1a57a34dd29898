#pragma once

#include <vector>

#include "platform/run_journal.h"

namespace quaystone {

// For each of journals (oldest first, as ReadRunJournals gives them), the
// number of the settings it changed that a later run, not restored since,
// left otherwise than it did: a restore of it now would leave those alone as
// changed since the run (unless forced). A later run that was killed before
// it said what it left counts as having changed them. An option file counts
// once, however many of its properties changed.
std::vector<int> SettingsChangedByLaterRuns(const std::vector<RunJournal>& journals);

}  // namespace quaystone
