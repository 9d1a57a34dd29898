#include "ui/stall_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace quaystone {
namespace {

using namespace std::chrono_literals;

// The watchdog reports the stall once, with the step it stalled after.
class StallRecorder {
 public:
  StallWatchdog::StallHandler Handler() {
    return [this](const std::string& last_step) {
      ++calls_;
      reported_.set_value(last_step);
    };
  }
  // The step reported, or "" when none came within the wait.
  std::string Wait(std::chrono::milliseconds wait) {
    std::future<std::string> reported = reported_.get_future();
    return reported.wait_for(wait) == std::future_status::ready ? reported.get() : "";
  }
  int calls() const { return calls_; }

 private:
  std::promise<std::string> reported_;
  std::atomic<int> calls_ = 0;
};

TEST(StallWatchdog, ReportsARunWithoutProgressWithTheLastStep) {
  StallRecorder recorder;
  StallWatchdog watchdog(100ms, "start", recorder.Handler());
  watchdog.Progress("the main window shown");
  EXPECT_EQ(recorder.Wait(10s), "the main window shown");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(recorder.calls(), 1);
}

TEST(StallWatchdog, StaysQuietWhileStepsComeWithinTheLimit) {
  StallRecorder recorder;
  {
    // Each step well within the limit, for several times the limit in all.
    StallWatchdog watchdog(1500ms, "start", recorder.Handler());
    for (int step = 0; step < 8; ++step) {
      std::this_thread::sleep_for(500ms);
      watchdog.Progress("step " + std::to_string(step));
    }
  }
  EXPECT_EQ(recorder.calls(), 0);
}

TEST(StallWatchdog, EndsQuietlyWhenTheRunEndsFirst) {
  StallRecorder recorder;
  const auto started = std::chrono::steady_clock::now();
  { StallWatchdog watchdog(1h, "start", recorder.Handler()); }
  // Ending does not wait for the limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
  EXPECT_EQ(recorder.calls(), 0);
}

}  // namespace
}  // namespace quaystone
