/*
 * Charges wall and processor time to whichever phase is running, and adds to the existing entry
 * when a name comes back.
 */
#include "phase_clock.h"

#include <algorithm>

namespace quaystone::bench {

void AddPhaseTime(std::vector<PhaseTime>& phases, const PhaseTime& time) {
  auto found = std::find_if(phases.begin(), phases.end(),
                            [&](const PhaseTime& phase) { return phase.name == time.name; });
  if (found == phases.end()) {
    phases.push_back(time);
  } else {
    found->seconds += time.seconds;
    found->cpu_seconds += time.cpu_seconds;
  }
}

void PhaseClock::Enter(const std::string& phase) {
  CloseRunning();
  running_ = phase;
}

std::vector<PhaseTime> PhaseClock::Finish() {
  CloseRunning();
  // Without a running name, time between Finish and a later Enter is charged to nothing.
  running_.clear();
  return phases_;
}

void PhaseClock::CloseRunning() {
  const PhaseTime time{running_, wall_.Seconds(), cpu_.Seconds()};
  wall_.Restart();
  cpu_.Restart();
  // Both watches restart even when no phase runs, which drops the time before the first Enter.
  if (!running_.empty()) AddPhaseTime(phases_, time);
}

}  // namespace quaystone::bench
