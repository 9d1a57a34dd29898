/*
 * Checks the texts that describe a run after it ends: the one-line verdict, the duration and the
 * full list of summary lines. WithFailures builds a summary with two rows, which the verdict test
 * uses as it stands and the first lines test alters further. The other lines test starts from a
 * default RunSummary and so covers the parts that are left out.
 */
#include "engine/run_summary.h"

#include <gtest/gtest.h>

namespace quaystone::testing {
namespace {

using std::chrono::milliseconds;

RunSummary WithFailures(RunEnd end, int win32_failed, int win64_failed) {
  RunSummary summary;
  summary.end = end;
  // The compiled count is derived from the failures, so that a row stays consistent: win32_failed
  // 2 gives 3 compiled and 2 failed out of 5.
  summary.tallies = {{"Delphi 7", bpWin32, 5, 5 - win32_failed, win32_failed, 0},
                     {"RAD Studio 10.2", bpWin64, 4, 4 - win64_failed, win64_failed, 0}};
  return summary;
}

TEST(RunVerdictTest, SaysDoneOrHowManyPackagesFailedAcrossEveryIdeAndPlatform) {
  struct Case {
    RunEnd end;
    int win32_failed, win64_failed;
    const char* verdict;
  };
  // Failures are added up over the rows, so 2 and 1 give "3 packages failed". They take the place
  // of "done", but follow "stopped" and "ended by an error" after a semicolon.
  for (const Case& c : std::vector<Case>{
           {RunEnd::Finished, 0, 0, "done"},
           {RunEnd::Finished, 1, 0, "1 package failed"},
           {RunEnd::Finished, 2, 1, "3 packages failed"},
           {RunEnd::Stopped, 0, 0, "stopped"},
           {RunEnd::Stopped, 0, 1, "stopped; 1 package failed"},
           {RunEnd::Failed, 0, 0, "ended by an error"},
           {RunEnd::Failed, 1, 1, "ended by an error; 2 packages failed"},
       }) {
    EXPECT_EQ(RunVerdict(WithFailures(c.end, c.win32_failed, c.win64_failed)), c.verdict);
  }
}

TEST(DurationTextTest, GivesMinutesAndSecondsAndHoursWhenThereAreAny) {
  struct Case {
    long long milliseconds;
    const char* text;
  };
  // Part seconds are cut off, not rounded: 999 ms is still 0:00. A negative time shows as zero.
  // 3'723'000 ms is 3600 + 2 * 60 + 3 seconds, hence 1:02:03.
  for (const Case& c : std::vector<Case>{{0, "0:00"},
                                         {999, "0:00"},
                                         {7'400, "0:07"},
                                         {725'000, "12:05"},
                                         {3'723'000, "1:02:03"},
                                         {-5'000, "0:00"}}) {
    EXPECT_EQ(DurationText(milliseconds(c.milliseconds)), c.text) << c.milliseconds;
  }
}

TEST(SummaryLinesTest, ListTheCountsTheFailedPackagesTheTimeAndTheLog) {
  RunSummary summary = WithFailures(RunEnd::Finished, 1, 0);
  // With the one failure, 2 held back and 2 compiled still add up to the row's 5 packages.
  summary.tallies[0].held_back = 2;
  summary.tallies[0].compiled = 2;
  summary.failed_packages = {{"Delphi 7", bpWin32, "cxGridD7", "cxGridD7.dpk(3) Fatal: broken"}};
  summary.elapsed = milliseconds(65'000);
  summary.log_location = "/tmp/install.log";
  EXPECT_EQ(SummaryLines(summary), (std::vector<std::string>{
                                       "Summary: 1 package failed",
                                       "IDE              Platform compiled  failed  held back",
                                       "Delphi 7         Win32           2       1          2",
                                       "RAD Studio 10.2  Win64           4       0          0",
                                       "Failed packages:",
                                       "  Delphi 7 Win32 cxGridD7: cxGridD7.dpk(3) Fatal: broken",
                                       "Time taken: 1:05",
                                       "Log: /tmp/install.log",
                                   }));
}

TEST(SummaryLinesTest, AnUninstallHasNoTableAndAnUnnamedLogNoLine) {
  RunSummary summary;
  summary.elapsed = milliseconds(3'000);
  EXPECT_EQ(SummaryLines(summary), (std::vector<std::string>{"Summary: done", "Time taken: 0:03"}));
}

}  // namespace
}  // namespace quaystone::testing
