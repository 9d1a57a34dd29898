#pragma once

#include <cstdint>
#include <functional>

namespace quaystone {

// What a window's taskbar button shows of a run.
enum class TaskbarState {
  None,           // nothing: the plain button
  Indeterminate,  // busy, with no measure (an uninstall)
  Normal,         // done of total
  Error,          // done of total, marked as failing
};

struct TaskbarProgress {
  TaskbarState state = TaskbarState::None;
  int done = 0;
  int total = 0;
  bool operator==(const TaskbarProgress&) const = default;
};

// Shows progress on the taskbar button of window (its native handle). Only
// Windows has such a button; elsewhere this does nothing. A failure of the
// system's taskbar is ignored: the button is a courtesy, the window shows the
// same.
void ShowTaskbarProgress(std::uintptr_t window, const TaskbarProgress& progress);

// Tests see what would be shown instead; an empty handler gives the showing
// back to the system.
void OverrideTaskbarProgress(std::function<void(const TaskbarProgress& progress)> handler);

}  // namespace quaystone
