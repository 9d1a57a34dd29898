#include "engine/compile_workers.h"

namespace quaystone {

CompileWorkers::CompileWorkers(int count) {
  for (int index = 0; index < count; ++index) threads_.emplace_back([this] { Work(); });
}

CompileWorkers::~CompileWorkers() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    tasks_.clear();
  }
  task_added_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void CompileWorkers::Start(std::size_t id, std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    tasks_.emplace_back(id, std::move(task));
  }
  ++running_;
  task_added_.notify_one();
}

void CompileWorkers::Signal(std::size_t id) {
  {
    const std::lock_guard lock(mutex_);
    ended_.emplace_back(id, false);
  }
  task_ended_.notify_one();
}

std::size_t CompileWorkers::WaitForEnd() {
  std::unique_lock lock(mutex_);
  task_ended_.wait(lock, [this] { return !ended_.empty(); });
  return PopEnd();
}

std::optional<std::size_t> CompileWorkers::TakeEnd() {
  const std::lock_guard lock(mutex_);
  if (ended_.empty()) return std::nullopt;
  return PopEnd();
}

std::size_t CompileWorkers::PopEnd() {
  const auto [id, task] = ended_.front();
  ended_.pop_front();
  if (task) --running_;
  return id;
}

void CompileWorkers::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    task_added_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
    if (closing_) return;
    auto [id, task] = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
    ended_.emplace_back(id, true);
    lock.unlock();
    task_ended_.notify_one();
  }
}

}  // namespace quaystone
