#include "phase_clock.h"

#include <algorithm>

namespace quaystone::bench {

void PhaseClock::Enter(const std::string& phase) {
  CloseRunning();
  running_ = phase;
}

std::vector<std::pair<std::string, double>> PhaseClock::Finish() {
  CloseRunning();
  running_.clear();
  return phases_;
}

void PhaseClock::CloseRunning() {
  const double seconds = since_enter_.Seconds();
  since_enter_.Restart();
  if (running_.empty()) return;
  auto found = std::find_if(phases_.begin(), phases_.end(),
                            [&](const auto& phase) { return phase.first == running_; });
  if (found == phases_.end()) {
    phases_.emplace_back(running_, seconds);
  } else {
    found->second += seconds;
  }
}

}  // namespace quaystone::bench
