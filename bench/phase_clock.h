#pragma once

#include <string>
#include <utility>
#include <vector>

#include "stopwatch.h"

namespace quaystone::bench {

// Splits a stretch of time into named phases: each Enter closes the phase that
// ran until then. Phases of the same name add up.
class PhaseClock {
 public:
  void Enter(const std::string& phase);
  // Closes the running phase; the answer lists each phase once, in the order
  // of its first Enter.
  std::vector<std::pair<std::string, double>> Finish();

 private:
  void CloseRunning();

  Stopwatch since_enter_;
  std::string running_;
  std::vector<std::pair<std::string, double>> phases_;
};

}  // namespace quaystone::bench
