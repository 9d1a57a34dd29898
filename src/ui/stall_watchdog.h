#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quaystone {

// Ends an unattended run that stops making progress. The run names each step
// it reaches with Progress(); when no step follows within the limit, the
// watchdog calls the stall handler on its own thread with the last step's
// name. It must be a thread of its own: a stuck run is often an event loop
// that no longer delivers timers (Wine without a display, say).
class StallWatchdog {
 public:
  using StallHandler = std::function<void(const std::string& last_step)>;

  StallWatchdog(std::chrono::milliseconds limit, std::string first_step, StallHandler on_stall);
  ~StallWatchdog();
  StallWatchdog(const StallWatchdog&) = delete;
  StallWatchdog& operator=(const StallWatchdog&) = delete;

  // The run reached a step: the limit counts again from now.
  void Progress(std::string step);

 private:
  void Watch();

  const std::chrono::milliseconds limit_;
  const StallHandler on_stall_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string step_;
  std::chrono::steady_clock::time_point deadline_;
  bool stopping_ = false;
  std::thread thread_;
};

// The stall handler of a program: names the program and the step on standard
// error and ends the process with exit code 2 at once (the stuck main thread
// would never return).
StallWatchdog::StallHandler EndProgramOnStall(std::string program, std::chrono::milliseconds limit);

}  // namespace quaystone
