#include "cli/progress_indicator.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quaystone {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kClear = "\r\x1b[K";

struct ManualClock {
  std::chrono::steady_clock::time_point now{};
  RunProgress::Clock Function() {
    return [this] { return now; };
  }
};

// The texts drawn on a terminal, in order ("" for a clearing).
std::vector<std::string> Drawn(const std::string& terminal) {
  std::vector<std::string> texts;
  for (std::size_t at = terminal.find(kClear); at != std::string::npos;) {
    const std::size_t next = terminal.find(kClear, at + kClear.size());
    texts.push_back(terminal.substr(at + kClear.size(), next - at - kClear.size()));
    at = next;
  }
  return texts;
}

TEST(ProgressLineText, GivesPercentCountsIdePlatformElapsedAndLeft) {
  ManualClock clock;
  RunProgress progress({{"RAD Studio 10.2", bpWin32, 3}, {"RAD Studio 10.2", bpWin64, 1}}, clock.Function());
  EXPECT_EQ(ProgressLineText(progress), "0% 0/4, 0:00 elapsed");
  clock.now += seconds(30);
  progress.UpdateProgress("RAD Studio 10.2", "Install Package", "Win32 > a.dpk");
  clock.now += seconds(5);
  progress.PackageDone("RAD Studio 10.2", "aRS25", bpWin32, PackageOutcome::Compiled);
  EXPECT_EQ(ProgressLineText(progress), "25% 1/4 RAD Studio 10.2 Win32, 0:35 elapsed, 0:15 left");

  RunProgress uninstall({}, clock.Function());
  uninstall.UpdateProgress("Delphi 7", "Unistall Package", "/x/dxCoreD7.bpl");
  clock.now += seconds(61);
  EXPECT_EQ(ProgressLineText(uninstall), "Delphi 7, 1:01 elapsed");
}

// A compile decided every 10 ms for a second: the line's text changes at
// most ten times, and the last state shows once its interval has passed.
TEST(ProgressIndicator, RedrawsATerminalLineAtMostTenTimesASecond) {
  ManualClock clock;
  RunProgress progress({{"RAD Studio 10.2", bpWin32, 200}}, clock.Function());
  std::ostringstream terminal;
  ProgressIndicator indicator(terminal, ProgressDisplay::Terminal, progress, clock.Function());
  progress.UpdateProgress("RAD Studio 10.2", "Install Package", "Win32 > a.dpk");
  for (int index = 0; index < 100; ++index) {
    clock.now += milliseconds(10);
    progress.PackageDone("RAD Studio 10.2", "p" + std::to_string(index), bpWin32, PackageOutcome::Compiled);
    indicator.Update();
    // A log line between: the line goes and comes back as it was.
    indicator.Hide();
    indicator.Show();
  }
  std::vector<std::string> changes;
  for (const std::string& text : Drawn(terminal.str())) {
    if (!text.empty() && (changes.empty() || changes.back() != text)) changes.push_back(text);
  }
  EXPECT_LE(changes.size(), 11u);
  EXPECT_GE(changes.size(), 10u);
  clock.now += milliseconds(100);
  indicator.Update();
  EXPECT_TRUE(Drawn(terminal.str()).back().starts_with("50% 100/200 ")) << Drawn(terminal.str()).back();
}

TEST(ProgressIndicator, DrawsOneLineAndLeavesNothingBehind) {
  ManualClock clock;
  RunProgress progress({{"Delphi 7", bpWin32, 3}}, clock.Function());
  std::ostringstream terminal;
  ProgressIndicator indicator(terminal, ProgressDisplay::Terminal, progress, clock.Function());
  indicator.Show();
  indicator.Hide();
  indicator.Hide();  // nothing on the line: nothing to clear
  clock.now += seconds(1);
  progress.PackageDone("Delphi 7", "aD7", bpWin32, PackageOutcome::Compiled);
  indicator.SetCompiling({"Win32 > bD7", "Win32 > cD7"});
  indicator.Finish();
  indicator.Show();  // after the end nothing is drawn again
  indicator.Update();
  EXPECT_EQ(terminal.str(), kClear + "0% 0/3, 0:00 elapsed" + kClear + kClear +
                                "33% 1/3, 0:01 elapsed; compiling Win32 > bD7 and 1 more" + kClear);
}

// A line that would wrap on an 80-column terminal leaves out what compiles,
// and is cut when even that is too long.
TEST(ProgressIndicator, KeepsTheTerminalLineWithinEightyColumns) {
  struct Case {
    std::string ide;
    std::vector<std::string> compiling;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {"Delphi 7", {"Win32 > dxCoreD7"}, "0% 0/1 Delphi 7, 0:00 elapsed; compiling Win32 > dxCoreD7"},
           {"RAD Studio 10.2",
            {"Win32 > dxPSdxSpreadSheetLnkRS25", "Win32 > dxCoreRS25"},
            "0% 0/1 RAD Studio 10.2, 0:00 elapsed"},
           {std::string(90, 'x'), {}, "0% 0/1 " + std::string(72, 'x')},
       }) {
    ManualClock clock;
    RunProgress progress({{c.ide, bpWin32, 1}}, clock.Function());
    progress.UpdateProgress(c.ide, "Copying", "Sources Files");
    std::ostringstream terminal;
    ProgressIndicator indicator(terminal, ProgressDisplay::Terminal, progress, clock.Function());
    indicator.SetCompiling(c.compiling);
    EXPECT_EQ(Drawn(terminal.str()).back(), c.line);
  }
}

// The log goes to a file: the line is left be around each log line, and
// only redrawn when its interval allows.
TEST(ProgressIndicator, ALogThatDoesNotShareTheTerminalLeavesTheLineBe) {
  struct Case {
    bool shared;
    std::vector<std::string> drawn;
  };
  for (const Case& c : std::vector<Case>{
           {true, {"0% 0/2, 0:00 elapsed", "", "0% 0/2, 0:00 elapsed", "", "50% 1/2, 0:01 elapsed"}},
           {false, {"0% 0/2, 0:00 elapsed", "50% 1/2, 0:01 elapsed"}},
       }) {
    ManualClock clock;
    RunProgress progress({{"Delphi 7", bpWin32, 2}}, clock.Function());
    std::ostringstream terminal;
    ProgressIndicator indicator(terminal, ProgressDisplay::Terminal, progress, clock.Function(), c.shared);
    indicator.Update();
    indicator.LogLineBegins();
    indicator.LogLineEnds();
    clock.now += seconds(1);
    progress.PackageDone("Delphi 7", "aD7", bpWin32, PackageOutcome::Compiled);
    indicator.LogLineBegins();
    indicator.LogLineEnds();
    EXPECT_EQ(Drawn(terminal.str()), c.drawn) << (c.shared ? "shared" : "not shared");
  }
}

// Not a terminal: a plain line at each new IDE and ten seconds after the
// last one, never an escape sequence, and Hide and Show write nothing.
TEST(ProgressIndicator, WritesPlainLinesAtEachIdeAndEveryTenSeconds) {
  ManualClock clock;
  RunProgress progress({{"Delphi 7", bpWin32, 2}, {"RAD Studio 10.2", bpWin32, 2}}, clock.Function());
  std::ostringstream log;
  ProgressIndicator indicator(log, ProgressDisplay::Plain, progress, clock.Function());
  indicator.Update();  // no IDE yet
  progress.UpdateProgress("Delphi 7", "Unistall Package", "/x/aD7.bpl");
  indicator.Update();
  for (int second = 1; second <= 25; ++second) {
    clock.now += seconds(1);
    indicator.Hide();
    indicator.Update();
    indicator.Show();
  }
  progress.UpdateProgress("RAD Studio 10.2", "Unistall Package", "/x/aRS25.bpl");
  clock.now += seconds(1);
  indicator.Update();
  indicator.Update();
  indicator.Finish();
  EXPECT_EQ(log.str(),
            "Progress: 0% 0/4 Delphi 7, 0:00 elapsed\n"
            "Progress: 0% 0/4 Delphi 7, 0:10 elapsed\n"
            "Progress: 0% 0/4 Delphi 7, 0:20 elapsed\n"
            "Progress: 0% 0/4 RAD Studio 10.2, 0:26 elapsed\n");
}

}  // namespace
}  // namespace quaystone
