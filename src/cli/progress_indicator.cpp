#include "cli/progress_indicator.h"

#include <algorithm>

namespace quaystone {
namespace {

// Back to the start of the line and clear it (a VT100 sequence that every
// terminal in use understands).
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

ProgressIndicator::ProgressIndicator(std::ostream& terminal, bool enabled, int total_steps)
    : terminal_(terminal), enabled_(enabled), total_steps_(total_steps) {}

void ProgressIndicator::StepBegins() {
  ++begun_steps_;
  Show();
}

void ProgressIndicator::SetCompiling(std::vector<std::string> compiling) {
  compiling_ = std::move(compiling);
  Show();
}

void ProgressIndicator::Hide() {
  if (!enabled_ || finished_) return;
  terminal_ << kClearLine << std::flush;
}

void ProgressIndicator::Show() {
  if (!enabled_ || finished_) return;
  const int done = std::max(begun_steps_ - 1, 0);
  const int to_do = std::max(total_steps_ - done, 0);
  terminal_ << kClearLine << "Package steps: " << done << " done, " << to_do << " to do";
  // One name keeps the line short enough not to wrap, which would defeat the clearing.
  if (!compiling_.empty()) {
    terminal_ << "; compiling " << compiling_.front();
    if (compiling_.size() > 1) terminal_ << " and " << compiling_.size() - 1 << " more";
  }
  terminal_ << std::flush;
}

void ProgressIndicator::Finish() {
  Hide();
  finished_ = true;
}

}  // namespace quaystone
