/*
 * Checks the line that tells the user how to put back the settings a run changed. Each UndoCase
 * pairs the way a run ended, its journal and the front end with the exact line expected, and one
 * parameterised test compares them all. An empty expected line means that no hint is given.
 */
#include "engine/run_undo_hint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quaystone {
namespace {

constexpr const char* kRun = "20261221T085046.123Z-1234";

struct UndoCase {
  const char* what;
  RunEnd end;
  const char* run_journal;
  RunFrontEnd front_end;
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UndoCase. Without it, a failing case would be shown as the raw bytes of the struct.
void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.what; }

class UndoRunLineTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoRunLineTest, SaysHowToUndoOnlyARunThatDidNotFinishAndChangedSomething) {
  const UndoCase& c = GetParam();
  EXPECT_EQ(UndoRunLine(c.end, c.run_journal, c.front_end), c.line);
}

// Both expected texts are built from kRun, the same value that the cases pass in, so a changed run
// name needs no other edit.
const std::string kCommandLine =
    std::string("To put back the settings that this run changed: quaystone-cli restore ") + kRun;
const std::string kDesktop =
    std::string("To put back the settings that this run changed: on the Tools page, ") + "select the run " +
    kRun + " under Run History and press Restore...";

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoRunLineTest,
    ::testing::Values(
        UndoCase{"finished", RunEnd::Finished, kRun, RunFrontEnd::CommandLine, ""},
        UndoCase{"stopped, command line", RunEnd::Stopped, kRun, RunFrontEnd::CommandLine, kCommandLine},
        UndoCase{"ended by an error, command line", RunEnd::Failed, kRun, RunFrontEnd::CommandLine,
                 kCommandLine},
        UndoCase{"stopped, desktop", RunEnd::Stopped, kRun, RunFrontEnd::Desktop, kDesktop},
        UndoCase{"ended by an error, desktop", RunEnd::Failed, kRun, RunFrontEnd::Desktop, kDesktop},
        UndoCase{"stopped before any change", RunEnd::Stopped, "", RunFrontEnd::CommandLine, ""},
        UndoCase{"an error before any change", RunEnd::Failed, "", RunFrontEnd::Desktop, ""}));

}  // namespace
}  // namespace quaystone
