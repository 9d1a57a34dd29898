#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quaystone {

// Threads that run the compiles of a run and hand each end back to the run's
// thread, which alone touches the installer and the IDE's settings.
class CompileWorkers {
 public:
  explicit CompileWorkers(int count);
  // Waits for the tasks that run to end (a compile is never cut short);
  // tasks not yet begun are dropped.
  ~CompileWorkers();
  CompileWorkers(const CompileWorkers&) = delete;
  CompileWorkers& operator=(const CompileWorkers&) = delete;

  // Runs task on a free worker; id comes back from WaitForEnd when it ended.
  // The task must not throw.
  void Start(std::size_t id, std::function<void()> task);
  // Hands id to WaitForEnd as though a task had ended, from any thread: how
  // work beside the workers wakes the run's thread. It counts as no task.
  void Signal(std::size_t id);
  // Blocks until a started task has ended, or a signal came, and answers its id.
  std::size_t WaitForEnd();
  // The same without blocking: none when nothing has ended or signalled.
  std::optional<std::size_t> TakeEnd();
  int Running() const { return running_; }

 private:
  void Work();
  std::size_t PopEnd();  // with the lock held and an end there

  std::mutex mutex_;
  std::condition_variable task_added_;
  std::condition_variable task_ended_;
  std::deque<std::pair<std::size_t, std::function<void()>>> tasks_;
  std::deque<std::pair<std::size_t, bool>> ended_;  // id, whether a task ended
  bool closing_ = false;
  int running_ = 0;  // started and not yet handed back; the run's thread alone reads it
  std::vector<std::thread> threads_;
};

}  // namespace quaystone
