#pragma once

#include <string>
#include <vector>

#include "stopwatch.h"

namespace quaystone::bench {

struct PhaseTime {
  std::string name;
  double seconds = 0;      // wall clock
  double cpu_seconds = 0;  // this process's processor time
};

// Adds up phase times by name, keeping the order in which each first came.
void AddPhaseTime(std::vector<PhaseTime>& phases, const PhaseTime& time);

// Splits a stretch of time into named phases: each Enter closes the phase that
// ran until then.
class PhaseClock {
 public:
  void Enter(const std::string& phase);
  // Closes the running phase; each phase is listed once.
  std::vector<PhaseTime> Finish();

 private:
  void CloseRunning();

  Stopwatch wall_;
  CpuStopwatch cpu_;
  std::string running_;
  std::vector<PhaseTime> phases_;
};

}  // namespace quaystone::bench
