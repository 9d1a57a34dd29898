/*
 * Calls a handler from a thread of its own when no step is reported within a time limit. Progress
 * stores the step and moves the deadline under the mutex that Watch holds while it looks at them.
 * The handler runs at most once, as Watch returns after it.
 */
#include "ui/stall_watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace quaystone {

StallWatchdog::StallWatchdog(std::chrono::milliseconds limit, std::string first_step, StallHandler on_stall)
    : limit_(limit),
      on_stall_(std::move(on_stall)),
      step_(std::move(first_step)),
      deadline_(std::chrono::steady_clock::now() + limit) {
  // Started in the body, once the limit, handler, step and deadline that Watch uses are set.
  thread_ = std::thread([this] { Watch(); });
}

StallWatchdog::~StallWatchdog() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so that Watch cannot miss the wake-up between its test and its wait.
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void StallWatchdog::Progress(std::string step) {
  const std::lock_guard<std::mutex> lock(mutex_);
  step_ = std::move(step);
  // Watch is not woken: with a limit of 180 s and a step at 100 s, it wakes at 180 s, finds the
  // deadline at 280 s and waits again.
  deadline_ = std::chrono::steady_clock::now() + limit_;
}

void StallWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      const std::string step = step_;
      // Released so that a Progress call does not block while the handler runs; the handler gets
      // the copy.
      lock.unlock();
      on_stall_(step);
      return;
    }
    // A step reached meanwhile moved the deadline on: the loop looks again.
    const auto deadline = deadline_;
    changed_.wait_until(lock, deadline, [this] { return stopping_; });
  }
}

StallWatchdog::StallHandler EndProgramOnStall(std::string program, std::chrono::milliseconds limit) {
  return [program = std::move(program), limit](const std::string& last_step) {
    std::fprintf(stderr, "%s: no progress for %lld s after: %s; ending\n", program.c_str(),
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()),
                 last_step.c_str());
    std::fflush(stderr);
    // Ends the process at once without running destructors, which might wait on the stalled
    // thread.
    std::_Exit(2);
  };
}

}  // namespace quaystone
