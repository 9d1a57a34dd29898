#include "cli/stop_signal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace quaystone {
namespace {

// In a child process, so that the handler stays out of the test program.
TEST(StopSignalDeathTest, TheFirstCtrlCAsksForAStopTheSecondEndsTheProgram) {
  EXPECT_EXIT(
      {
        InstallStopRequestHandler();
        const bool before = StopRequested();
        std::raise(SIGINT);
        std::exit(!before && StopRequested() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        InstallStopRequestHandler();
        std::raise(SIGINT);
        std::raise(SIGINT);
        std::exit(0);
      },
      ::testing::ExitedWithCode(130), "");
}

}  // namespace
}  // namespace quaystone
