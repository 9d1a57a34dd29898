#include "engine/compile_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quaystone::testing {
namespace {

using Kind = CompileWorkers::EventKind;

// The tasks' own record of the order they ran in, and a gate that holds the
// first one until the test has queued the rest.
class TaskLog {
 public:
  std::function<void()> Task(std::size_t id, bool gated = false) {
    return [this, id, gated] {
      std::unique_lock lock(mutex_);
      if (gated) changed_.wait(lock, [this] { return open_; });
      ran_.push_back(id);
      changed_.notify_all();
    };
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Bounded, so that a task that never runs fails the test rather than hangs it.
  bool WaitForRuns(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return ran_.size() >= count; });
  }
  std::vector<std::size_t> Ran() {
    const std::lock_guard lock(mutex_);
    return ran_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  std::vector<std::size_t> ran_;
};

std::string Describe(const CompileWorkers::Event& event) {
  const char* kind = event.kind == Kind::Began ? "began " : event.kind == Kind::Ended ? "ended " : "signal ";
  return kind + std::to_string(event.id);
}

// One worker, held in the first task (rank 0) while the others, given as id
// and rank, are queued.
void StartHeld(CompileWorkers& workers, TaskLog& log, std::size_t first,
               const std::vector<std::pair<std::size_t, std::size_t>>& queued) {
  workers.Start(first, 0, log.Task(first, true));
  for (const auto& [id, rank] : queued) workers.Start(id, rank, log.Task(id));
}

std::vector<std::string> TakeEvents(CompileWorkers& workers, std::size_t count) {
  std::vector<std::string> events;
  while (events.size() < count) events.push_back(Describe(workers.WaitForEvent()));
  return events;
}

// A worker whose task ends goes on with the queued task of the lowest rank,
// whatever the order they were queued in, while nobody takes the events.
TEST(CompileWorkersTest, AFreeWorkerTakesTheQueuedTaskOfTheLowestRankWithoutWaitingForTheRunsThread) {
  TaskLog log;
  CompileWorkers workers(1);
  StartHeld(workers, log, 10, {{11, 7}, {12, 3}, {13, 9}});
  workers.Signal(99);
  log.Open();
  ASSERT_TRUE(log.WaitForRuns(4));
  EXPECT_EQ(log.Ran(), (std::vector<std::size_t>{10, 12, 11, 13}));
  EXPECT_EQ(workers.Running(), 4) << "until the ends are handed back";
  const std::vector<std::string> events = TakeEvents(workers, 9);
  EXPECT_EQ(std::count(events.begin(), events.end(), "signal 99"), 1);
  std::vector<std::string> task_events;
  for (const std::string& event : events)
    if (event != "signal 99") task_events.push_back(event);
  EXPECT_EQ(task_events, (std::vector<std::string>{"began 10", "ended 10", "began 12", "ended 12", "began 11",
                                                   "ended 11", "began 13", "ended 13"}));
  EXPECT_EQ(workers.Running(), 0);
  EXPECT_FALSE(workers.TakeEvent().has_value());
}

// A withdrawn task never runs and leaves the count of those that do; one
// that has begun stays.
TEST(CompileWorkersTest, WithdrawnTasksNeverRun) {
  TaskLog log;
  CompileWorkers workers(1);
  StartHeld(workers, log, 0, {{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(Describe(workers.WaitForEvent()), "began 0");
  std::vector<std::size_t> withdrawn = workers.Withdraw([](std::size_t id) { return id != 2; });
  std::sort(withdrawn.begin(), withdrawn.end());
  EXPECT_EQ(withdrawn, (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(workers.Running(), 2);
  log.Open();
  EXPECT_EQ(TakeEvents(workers, 3), (std::vector<std::string>{"ended 0", "began 2", "ended 2"}));
  EXPECT_EQ(log.Ran(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(workers.Running(), 0);
}

}  // namespace
}  // namespace quaystone::testing
