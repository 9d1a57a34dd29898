#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/run_progress.h"

namespace quaystone {

// How the progress of a run shows on the error stream.
enum class ProgressDisplay {
  Terminal,  // one line, redrawn in place at most ten times a second
  Plain,     // a line of its own every ten seconds and at each change of IDE (CI logs, tee)
};

// The progress line's text: "37% 305/823 RAD Studio 10.2 Win32, 1:02
// elapsed, 1:45 left"; without compiles planned (an uninstall) the IDE and
// the elapsed time only.
std::string ProgressLineText(const RunProgress& progress);

// Shows what progress counts, on the error stream. In the terminal display
// other output must hide the line first and show it again after, so that it
// never mixes with theirs; the plain display ignores both.
class ProgressIndicator {
 public:
  // shared: the log lines go to the same terminal and the line must make
  // way for each; a log that goes to a file leaves it be.
  ProgressIndicator(std::ostream& stream, ProgressDisplay display, const RunProgress& progress,
                    RunProgress::Clock clock = std::chrono::steady_clock::now, bool shared = true);

  // Progress may have changed: drawn when the display's interval allows.
  void Update();
  // What compiles at the moment, oldest first ("Win32 > dxCoreRS25").
  void SetCompiling(std::vector<std::string> compiling);
  void Hide();
  // Puts the line back as last drawn, or as it stands now when the last
  // redraw is old enough.
  void Show();
  // Around each log line: Hide and Show where the log shares the terminal.
  void LogLineBegins();
  void LogLineEnds();
  // The run is over: the line goes for good.
  void Finish();

 private:
  std::string TerminalText() const;
  void WritePlainLine(std::chrono::steady_clock::time_point now);

  std::ostream& stream_;
  ProgressDisplay display_;
  bool shared_;
  const RunProgress& progress_;
  RunProgress::Clock clock_;
  bool finished_ = false;
  bool shown_ = false;  // the terminal line stands on the screen
  bool drawn_ = false;  // text_ holds a drawn text
  std::string text_;
  std::chrono::steady_clock::time_point last_draw_{};
  std::string plain_ide_;  // the IDE of the last plain line
  std::vector<std::string> compiling_;
};

}  // namespace quaystone
