/*
 * Checks how KilledRunJournal finds the id of the run that a kill cut short, given the journals
 * present afterwards and the ids of those present before. Each case is a pair of such listings
 * with the id expected, or none where no new journal is left to act on.
 */
#include "killed_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quaystone::crashtest {
namespace {

// Every journal gets the same command, so the cases can differ only in id, outcome and restored
// mark.
RunJournal Journal(std::string id, std::string outcome, std::string restored = "") {
  RunJournal journal;
  journal.id = std::move(id);
  journal.command = "install";
  journal.outcome = std::move(outcome);
  journal.restored = std::move(restored);
  return journal;
}

// A kill can land at any moment of the run, the last ones included: after
// the journal took the run's outcome, the process still reports and exits.
TEST(KilledRunJournal, IsTheNewJournalWhetherTheKillLeftItOpenOrClosed) {
  const RunJournal earlier_install = Journal("20261221T085046.100Z-10", "done");
  const RunJournal earlier_killed = Journal("20261221T085046.200Z-11", "");
  struct Case {
    const char* what;
    std::vector<RunJournal> before;
    std::vector<RunJournal> after;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"killed before the journal was closed",
       {earlier_install},
       {earlier_install, Journal("20261221T085047.000Z-12", "")},
       "20261221T085047.000Z-12"},
      {"killed after the journal took the outcome done",
       {earlier_install},
       {earlier_install, Journal("20261221T085047.000Z-12", "done")},
       "20261221T085047.000Z-12"},
      {"killed after a stop was journalled",
       {},
       {Journal("20261221T085047.000Z-12", "stopped")},
       "20261221T085047.000Z-12"},
      {"killed before the first change, an older run still open",
       {earlier_install, earlier_killed},
       {earlier_install, earlier_killed},
       std::nullopt},
      {"the new journal restored already",
       {earlier_install},
       {earlier_install, Journal("20261221T085047.000Z-12", "done", "2026-12-21T08:50:48Z")},
       std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // JournalIds reduces the earlier listing to its ids. The older open run ending in -11 is
    // therefore ruled out because its id was there before, whatever its outcome says.
    EXPECT_EQ(KilledRunJournal(test.after, JournalIds(test.before)), test.expected);
  }
}

}  // namespace
}  // namespace quaystone::crashtest
