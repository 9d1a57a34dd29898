#pragma once

#include <vector>

#include "platform/registry.h"
#include "platform/run_journal.h"

namespace quaystone {

// How a restore of a run stands now.
struct LaterChanges {
  // The settings of the run that a restore now leaves alone (unless forced),
  // because they changed after the run: by a later run or by hand.
  int changed_since = 0;
  // Of those, the registry values and option-file properties that a later
  // run, not restored since, changed too: restoring those runs first (the
  // newest first) puts them back as this run left them, unless they were
  // changed by hand on top.
  int by_later_runs = 0;
};

// For each of journals (oldest first, as ReadRunJournals gives them): none
// for a run that is restored or changed nothing, else what a restore of it
// would find now (TryRestore), each option file read once for all of them.
std::vector<LaterChanges> SettingsChangedSinceRuns(Registry& registry,
                                                   const std::vector<RunJournal>& journals);

}  // namespace quaystone
