#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stopwatch.h"

namespace quaystone::bench {

// Where a parallel install's wall time goes, in seconds from the install's
// start, as the run's thread sees its compiles start and end.
struct TimelineFigures {
  double setup_end = 0;     // the first progress step that is not the uninstall's
  double first_start = -1;  // the first compile started
  double last_end = 0;      // the last compile ended
  double busy_seconds = 0;  // compile time summed over the workers
  std::size_t most_running = 0;
};

// Fed by the installer's compiling and progress events.
class CompileTimeline {
 public:
  void Progress(const std::string& task);
  void Compiling(std::size_t running);
  const TimelineFigures& Figures() const { return figures_; }

 private:
  Stopwatch clock_;
  double last_change_ = 0;
  std::size_t running_ = 0;
  bool setup_done_ = false;
  TimelineFigures figures_;
};

}  // namespace quaystone::bench
