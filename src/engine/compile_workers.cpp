/*
 * Runs queued tasks on a fixed set of threads and reports back through a queue of events. Start
 * puts a task into queued_, Work takes the lowest rank and adds an event before and after running
 * it, and WaitForEvent or TakeEvent hands the events out in order. One mutex guards both queues
 * and closing_, while running_ is left outside that protection and belongs to the run's thread.
 */
#include "engine/compile_workers.h"

namespace quaystone {

CompileWorkers::CompileWorkers(int count) {
  for (int index = 0; index < count; ++index) threads_.emplace_back([this] { Work(); });
}

CompileWorkers::~CompileWorkers() {
  {
    // closing_ is set under the lock so that a worker between testing its condition and going to
    // sleep cannot miss the wake-up. Workers in the middle of a task see it when they return to
    // the top of their loop.
    const std::lock_guard lock(mutex_);
    closing_ = true;
    queued_.clear();
  }
  task_added_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void CompileWorkers::Start(std::size_t id, std::size_t rank, std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    queued_.emplace(rank, std::make_pair(id, std::move(task)));
  }
  ++running_;
  task_added_.notify_one();
}

std::vector<std::size_t> CompileWorkers::Withdraw(const std::function<bool(std::size_t id)>& chosen) {
  std::vector<std::size_t> withdrawn;
  const std::lock_guard lock(mutex_);
  for (auto entry = queued_.begin(); entry != queued_.end();) {
    if (chosen(entry->second.first)) {
      withdrawn.push_back(entry->second.first);
      entry = queued_.erase(entry);
    } else {
      ++entry;
    }
  }
  // Withdrawn tasks never produce an Ended event, which is what lowers the count otherwise, so
  // they are taken off here.
  running_ -= static_cast<int>(withdrawn.size());
  return withdrawn;
}

void CompileWorkers::Signal(std::size_t id) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back({id, EventKind::Signalled});
  }
  event_added_.notify_one();
}

CompileWorkers::Event CompileWorkers::WaitForEvent() {
  std::unique_lock lock(mutex_);
  event_added_.wait(lock, [this] { return !events_.empty(); });
  return PopEvent();
}

std::optional<CompileWorkers::Event> CompileWorkers::TakeEvent() {
  const std::lock_guard lock(mutex_);
  if (events_.empty()) return std::nullopt;
  return PopEvent();
}

CompileWorkers::Event CompileWorkers::PopEvent() {
  const Event event = events_.front();
  events_.pop_front();
  // The count drops when the end is handed over, not when the task ends. Began and Signalled leave
  // it alone.
  if (event.kind == EventKind::Ended) --running_;
  return event;
}

void CompileWorkers::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    task_added_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    if (closing_) return;
    // The end of the task before, if any, and this begin wake the run's
    // thread once.
    auto [id, task] = std::move(queued_.begin()->second);
    queued_.erase(queued_.begin());
    // Leaving the queue and announcing the begin happen under one hold of the lock, so a task is
    // either still there for Withdraw or has its Began event queued.
    events_.push_back({id, EventKind::Began});
    lock.unlock();
    event_added_.notify_one();
    task();
    lock.lock();
    events_.push_back({id, EventKind::Ended});
    // With another task waiting, the worker keeps the lock and goes straight on to add that task's
    // Began, whose wake-up covers both events. With none waiting, or when closing, no such wake-up
    // follows, so the end must be announced here. The lock is taken again because the wait at the
    // top needs it held.
    if (queued_.empty() || closing_) {
      lock.unlock();
      event_added_.notify_one();
      lock.lock();
    }
  }
}

}  // namespace quaystone
