/*
 * Old run journals are pruned by the age in their ids, and these tests pin which ones go. Journals
 * builds lists of entries with made-up ids, and the table in PruneCases feeds them to
 * JournalsToPrune, which picks ids without touching a disk. The later tests run PruneRunJournals
 * on journals in a temporary folder and look at which are left. Both work against the fixed kNow,
 * so the ages never drift with the real clock.
 */
#include "platform/run_journal_prune.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/registry_file.h"
#include "platform/run_journal.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using namespace std::chrono;
using testing::TempDir;
using testing::WriteFile;

const system_clock::time_point kNow = sys_days(year(2026) / December / 21) + hours(8);

// A run id as a run started that many days before kNow would get.
std::string IdDaysAgo(double days_ago, int process) {
  // Half a day before kNow, 08:00 on 21 December, is 20:00 on the 20th, so process 1 gets
  // 20261220T200000.000Z-1. The milliseconds are always 000.
  const auto time = kNow - duration_cast<seconds>(duration<double, std::ratio<86400>>(days_ago));
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{floor<seconds>(time - day)};
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d.000Z-%d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), process);
  return text;
}

// count journals, days_apart days apart, the newest newest_days_ago days old.
std::vector<JournalEntry> Journals(int count, double newest_days_ago, double days_apart = 1) {
  // The oldest comes first: Journals(150, 200) runs from 349 days old at index 0 to 200 at index
  // 149. The cases count on this order for their indexes.
  std::vector<JournalEntry> journals;
  for (int index = 0; index < count; ++index)
    journals.push_back({IdDaysAgo(newest_days_ago + (count - 1 - index) * days_apart, index + 1), false});
  return journals;
}

struct PruneCase {
  const char* what;
  std::vector<JournalEntry> journals;
  std::vector<std::size_t> pruned;  // indexes into journals
};

void PrintTo(const PruneCase& c, std::ostream* out) { *out << c.what; }

// The end is left out: Range(0, 50) gives 0 to 49.
std::vector<std::size_t> Range(std::size_t first, std::size_t end) {
  std::vector<std::size_t> indexes;
  for (std::size_t index = first; index < end; ++index) indexes.push_back(index);
  return indexes;
}

std::vector<PruneCase> PruneCases() {
  std::vector<PruneCase> cases;
  cases.push_back({"a hundred old runs: all kept", Journals(100, 200), {}});
  cases.push_back({"a hundred and fifty old runs: the fifty oldest go", Journals(150, 200), Range(0, 50)});
  cases.push_back({"a hundred and fifty runs of the last ninety days: all kept", Journals(150, 0, 0.5), {}});
  // Two a day, 99.5 .. 0 days ago: past the newest hundred (99.5 .. 50 days
  // old), the 19 older than ninety days go; the one of exactly ninety stays.
  cases.push_back(
      {"the runs of the last ninety days stay past the hundred", Journals(200, 0, 0.5), Range(0, 19)});
  PruneCase open{"a killed run's open journal stays, however old", Journals(150, 200), Range(0, 50)};
  open.journals[3].open = true;
  // Range(0, 50) holds each index at its own position, so erasing position 3 takes out journal 3.
  // The other 49 still go, and no younger journal goes in its place.
  open.pruned.erase(open.pruned.begin() + 3);
  cases.push_back(open);
  cases.push_back({"one ancient run: the newest stays", Journals(1, 5000), {}});
  // With index 0 renamed, 101 run ids are left. The newest hundred are indexes 2 to 101, so only
  // index 1 goes.
  PruneCase unreadable{"a name that is no run id stays", Journals(102, 200), {1}};
  unreadable.journals[0].id = "notes";
  cases.push_back(unreadable);
  return cases;
}

class JournalsToPruneTest : public ::testing::TestWithParam<PruneCase> {};

TEST_P(JournalsToPruneTest, PrunesOnlyOldJournalsPastTheNewestHundred) {
  const PruneCase& c = GetParam();
  std::vector<std::string> expected;
  // The vectors are compared in order, so the ids have to come back oldest first.
  for (const std::size_t index : c.pruned) expected.push_back(c.journals[index].id);
  EXPECT_EQ(JournalsToPrune(c.journals, kNow), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalsToPruneTest, ::testing::ValuesIn(PruneCases()));

TEST(PruneRunJournalsTest, DeletesTheOldFilesButAnOpenOrDamagedOne) {
  const TempDir dir;
  const auto registry = OpenRegistryFile(dir / "registry.reg");
  // Of 104 journals, indexes 0 to 3 fall outside the newest hundred. Index 1 is open and index 2
  // damaged, so just 0 and 3 go and 102 stay.
  const std::vector<JournalEntry> entries = Journals(104, 200);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    RunJournal journal;
    journal.id = entries[index].id;
    journal.started = "2026-01-01T00:00:00Z";
    journal.command = "install";
    journal.outcome = index == 1 ? "" : "done";  // the second oldest was killed
    WriteRunJournal(*registry, journal);
  }
  // The third oldest is damaged: whether its run ended is not known.
  const std::string damaged = RunJournalFile(*registry, entries[2].id);
  WriteFile(damaged, "{");

  PruneRunJournals(*registry, kNow);

  const std::vector<std::string> ids = RunJournalIds(*registry);
  const std::set<std::string> left(ids.begin(), ids.end());
  EXPECT_EQ(left.size(), 102u);
  EXPECT_FALSE(left.contains(entries[0].id));
  EXPECT_TRUE(left.contains(entries[1].id));
  EXPECT_TRUE(left.contains(entries[2].id));
  EXPECT_FALSE(left.contains(entries[3].id));
  // Index 4 is the oldest of the newest hundred, the first that its place alone keeps.
  EXPECT_TRUE(left.contains(entries[4].id));
}

TEST(PruneRunJournalsTest, AFolderThatIsNotThereIsNoError) {
  const TempDir dir;
  const auto registry = OpenRegistryFile(dir / "registry.reg");
  // No journal was written, so the folder does not exist yet, and pruning must neither throw nor
  // create it.
  PruneRunJournals(*registry, kNow);
  EXPECT_FALSE(std::filesystem::exists(registry->JournalFolder()));
}

}  // namespace
}  // namespace quaystone
