#include "cli/progress_indicator.h"

namespace quaystone {
namespace {

// Back to the start of the line and clear it (a VT100 sequence that every
// terminal in use understands).
constexpr const char* kClearLine = "\r\x1b[K";
constexpr std::chrono::milliseconds kTerminalInterval{100};
constexpr std::chrono::seconds kPlainInterval{10};
// The columns of the narrowest terminal in common use, less one: a line that
// fills the last column wraps on some terminals.
constexpr std::size_t kTerminalWidth = 79;

}  // namespace

std::string ProgressLineText(const RunProgress& progress) {
  std::string text;
  if (progress.Total() > 0) {
    text = std::to_string(progress.Percent()) + "% " + std::to_string(progress.Done()) + "/" +
           std::to_string(progress.Total());
  }
  if (!progress.IDEName().empty()) text += (text.empty() ? "" : " ") + progress.IDEName();
  if (!progress.PlatformName().empty()) text += " " + progress.PlatformName();
  text += (text.empty() ? "" : ", ") + DurationText(progress.Elapsed()) + " elapsed";
  if (const auto left = progress.Left()) text += ", " + DurationText(*left) + " left";
  return text;
}

ProgressIndicator::ProgressIndicator(std::ostream& stream, ProgressDisplay display,
                                     const RunProgress& progress, RunProgress::Clock clock, bool shared)
    : stream_(stream), display_(display), shared_(shared), progress_(progress), clock_(std::move(clock)) {}

void ProgressIndicator::Update() {
  if (finished_) return;
  const auto now = clock_();
  if (display_ == ProgressDisplay::Plain) {
    const bool new_ide = !progress_.IDEName().empty() && progress_.IDEName() != plain_ide_;
    if (new_ide || (!plain_ide_.empty() && now - last_draw_ >= kPlainInterval)) WritePlainLine(now);
    return;
  }
  if (drawn_ && now - last_draw_ < kTerminalInterval) return;
  text_ = TerminalText();
  drawn_ = true;
  last_draw_ = now;
  stream_ << kClearLine << text_ << std::flush;
  shown_ = true;
}

void ProgressIndicator::SetCompiling(std::vector<std::string> compiling) {
  compiling_ = std::move(compiling);
  Update();
}

void ProgressIndicator::Hide() {
  if (display_ != ProgressDisplay::Terminal || finished_ || !shown_) return;
  stream_ << kClearLine << std::flush;
  shown_ = false;
}

void ProgressIndicator::Show() {
  if (display_ != ProgressDisplay::Terminal || finished_) return;
  if (!drawn_ || clock_() - last_draw_ >= kTerminalInterval) {
    Update();
    return;
  }
  if (shown_) return;
  stream_ << kClearLine << text_ << std::flush;
  shown_ = true;
}

void ProgressIndicator::LogLineBegins() {
  if (shared_) Hide();
}

void ProgressIndicator::LogLineEnds() {
  if (shared_) {
    Show();
  } else {
    Update();
  }
}

void ProgressIndicator::Finish() {
  Hide();
  finished_ = true;
}

std::string ProgressIndicator::TerminalText() const {
  std::string text = ProgressLineText(progress_);
  // A line that wraps defeats the clearing: one name of what compiles, where
  // it fits, and never more than the narrowest terminal in common use takes.
  if (!compiling_.empty()) {
    std::string compiling = "; compiling " + compiling_.front();
    if (compiling_.size() > 1) compiling += " and " + std::to_string(compiling_.size() - 1) + " more";
    if (text.size() + compiling.size() <= kTerminalWidth) text += compiling;
  }
  if (text.size() > kTerminalWidth) text.resize(kTerminalWidth);
  return text;
}

void ProgressIndicator::WritePlainLine(std::chrono::steady_clock::time_point now) {
  plain_ide_ = progress_.IDEName();
  last_draw_ = now;
  stream_ << "Progress: " << ProgressLineText(progress_) << std::endl;
}

}  // namespace quaystone
