/*
 * Checks how the program answers signals once InstallStopRequestHandler has run. The first stop
 * signal only sets what StopRequested() reports, and a second one ends the program. Each check
 * runs in a child whose exit code carries the result.
 */
#include "platform/stop_requests.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace quaystone {
namespace {

struct StopSignalCase {
  int signal_number;
  // 128 plus the signal number, as shells report it: SIGINT is 2, which gives 130.
  int second_exit_code;
};

// In a child process, so that the handlers stay out of the test program.
TEST(StopRequestsDeathTest, TheFirstSignalAsksForAStopTheSecondEndsTheProgram) {
  for (const StopSignalCase& test_case :
       {StopSignalCase{SIGINT, 130}, StopSignalCase{SIGTERM, 143}, StopSignalCase{SIGHUP, 129}}) {
    SCOPED_TRACE(test_case.signal_number);
    // Code 7 needs the request to be absent before the signal and present after it.
    EXPECT_EXIT(
        {
          InstallStopRequestHandler();
          const bool before = StopRequested();
          std::raise(test_case.signal_number);
          std::exit(!before && StopRequested() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
    // Code 0 is reached only if the second signal fails to end the child.
    EXPECT_EXIT(
        {
          InstallStopRequestHandler();
          std::raise(test_case.signal_number);
          std::raise(test_case.signal_number);
          std::exit(0);
        },
        ::testing::ExitedWithCode(test_case.second_exit_code), "");
  }
}

TEST(StopRequestsDeathTest, ABrokenPipeNeitherKillsNorAsksForAStop) {
  // By default SIGPIPE kills the process, so reaching the exit at all shows that it is handled or
  // ignored.
  EXPECT_EXIT(
      {
        InstallStopRequestHandler();
        std::raise(SIGPIPE);
        std::exit(StopRequested() ? 1 : 7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace quaystone
