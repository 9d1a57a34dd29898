#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/run_journal.h"

namespace quaystone {

// What a restore did: the settings it put back, those it left alone because
// they changed after the run (put back anyway with force), and what it cannot
// bring back.
struct RestoreReport {
  std::string run_id;
  std::vector<std::string> put_back;
  std::vector<std::string> left_alone;
  std::vector<std::string> notes;
};

// Puts every setting that the run changed back as it was before the run,
// removes the keys it created, and marks its journal as restored. run_id
// empty: the last run. Takes the run lock. Raises an Error naming the run when
// there is none of that id, or it was restored already.
RestoreReport RestoreRun(Registry& registry, const std::string& run_id, bool force);

// The last run, when it did not end (it was killed, or its machine stopped)
// and no run holds the run lock now, and it was not restored since.
std::optional<RunJournal> UnfinishedRun(const Registry& registry);

}  // namespace quaystone
