#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quaystone {

// Threads that run the compiles of a run and hand each begin and end back to
// the run's thread, which alone touches the installer and the IDE's settings.
// Tasks wait in a queue by rank: a worker whose compile ends takes the next
// one itself, without waiting for the run's thread to hand it over.
class CompileWorkers {
 public:
  enum class EventKind { Began, Ended, Signalled };
  struct Event {
    std::size_t id = 0;
    EventKind kind = EventKind::Ended;
  };

  explicit CompileWorkers(int count);
  // Waits for the tasks that run to end (a compile is never cut short);
  // tasks not yet begun are dropped.
  ~CompileWorkers();
  CompileWorkers(const CompileWorkers&) = delete;
  CompileWorkers& operator=(const CompileWorkers&) = delete;

  // Queues task; a free worker takes the queued task of the lowest rank (ranks
  // are unique). id comes back in a Began and then an Ended event. The task
  // must not throw.
  void Start(std::size_t id, std::size_t rank, std::function<void()> task);
  // Takes the queued tasks that chosen answers true for out of the queue, so
  // that they never run; answers their ids.
  std::vector<std::size_t> Withdraw(const std::function<bool(std::size_t id)>& chosen);
  // Hands id to the run's thread in a Signalled event, from any thread: how
  // work beside the workers wakes the run's thread. It counts as no task.
  void Signal(std::size_t id);
  // Blocks until a task has begun or ended, or a signal came.
  Event WaitForEvent();
  // The same without blocking: none when nothing has happened.
  std::optional<Event> TakeEvent();
  // Tasks queued or running whose end has not been handed back; the run's
  // thread alone reads it.
  int Running() const { return running_; }

 private:
  void Work();
  Event PopEvent();  // with the lock held and an event there

  std::mutex mutex_;
  std::condition_variable task_added_;
  std::condition_variable event_added_;
  std::map<std::size_t, std::pair<std::size_t, std::function<void()>>> queued_;  // by rank: id, task
  std::deque<Event> events_;
  bool closing_ = false;
  int running_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace quaystone
