#pragma once

#include <chrono>
#include <ctime>

namespace quaystone::bench {

// Wall-clock time since construction (or the last Restart), in seconds.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  void Restart() { start_ = std::chrono::steady_clock::now(); }
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// This process's processor time (its own, not its children's) since
// construction or the last Restart, in seconds: what the tool spent working
// rather than waiting for the disk or a child.
class CpuStopwatch {
 public:
  CpuStopwatch() : start_(std::clock()) {}
  void Restart() { start_ = std::clock(); }
  double Seconds() const { return static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC; }

 private:
  std::clock_t start_;
};

}  // namespace quaystone::bench
