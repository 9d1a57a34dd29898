/*
 * Splits an install's wall time from the installer's events, whose reported number of running
 * compiles is compared with the last one.
 */
#include "compile_timeline.h"

#include <algorithm>

namespace quaystone::bench {

void CompileTimeline::Progress(const std::string& task) {
  if (setup_done_ || task == "Unistall Package" || task == "Deleting") return;
  setup_done_ = true;
  figures_.setup_end = clock_.Seconds();
}

void CompileTimeline::Compiling(std::size_t running) {
  const double now = clock_.Seconds();
  if (!setup_done_) {
    setup_done_ = true;
    figures_.setup_end = now;
  }
  // The time since the last change counts at the old number: 3 compiles for 2 s add 6 s.
  figures_.busy_seconds += static_cast<double>(running_) * (now - last_change_);
  if (running > running_ && figures_.first_start < 0) figures_.first_start = now;
  if (running < running_) figures_.last_end = now;
  figures_.most_running = std::max(figures_.most_running, running);
  running_ = running;
  last_change_ = now;
}

}  // namespace quaystone::bench
