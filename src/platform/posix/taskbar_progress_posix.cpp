#include "platform/taskbar_progress_system.h"

namespace quaystone::taskbar_progress_system {

// The desktops of this system have no common progress on a window's button.
void Show(std::uintptr_t /*window*/, const TaskbarProgress& /*progress*/) {}

}  // namespace quaystone::taskbar_progress_system
