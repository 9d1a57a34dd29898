#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quaystone {

// One line on a terminal that counts a run's package steps: "Package steps: 3
// done, 17 to do". Other output must hide it first and show it again after, so
// that the line never mixes with theirs. Does nothing when not enabled.
class ProgressIndicator {
 public:
  ProgressIndicator(std::ostream& terminal, bool enabled, int total_steps);

  // A package step begins: the one before it is done.
  void StepBegins();
  // What compiles at the moment, oldest first ("Win32 > dxCoreRS25").
  void SetCompiling(std::vector<std::string> compiling);
  void Hide();
  void Show();
  // The run is over: the line goes for good.
  void Finish();

 private:
  std::ostream& terminal_;
  bool enabled_;
  bool finished_ = false;
  int total_steps_;
  int begun_steps_ = 0;
  std::vector<std::string> compiling_;
};

}  // namespace quaystone
