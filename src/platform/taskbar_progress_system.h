#pragma once

#include <cstdint>

#include "platform/taskbar_progress.h"

// What each system's implementation gives the portable taskbar code.
namespace quaystone::taskbar_progress_system {

void Show(std::uintptr_t window, const TaskbarProgress& progress);

}  // namespace quaystone::taskbar_progress_system
