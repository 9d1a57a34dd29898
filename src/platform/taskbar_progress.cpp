/*
 * Sends progress to the handler if one is set, otherwise to the system's taskbar code; the handler
 * is kept in a function-local static shared by both functions and is not told the window.
 */
#include "platform/taskbar_progress.h"

#include <utility>

#include "platform/taskbar_progress_system.h"

namespace quaystone {
namespace {

std::function<void(const TaskbarProgress&)>& Override() {
  static std::function<void(const TaskbarProgress&)> handler;
  return handler;
}

}  // namespace

void ShowTaskbarProgress(std::uintptr_t window, const TaskbarProgress& progress) {
  if (Override()) {
    Override()(progress);
  } else {
    taskbar_progress_system::Show(window, progress);
  }
}

void OverrideTaskbarProgress(std::function<void(const TaskbarProgress& progress)> handler) {
  Override() = std::move(handler);
}

}  // namespace quaystone
