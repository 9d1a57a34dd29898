#pragma once

#include <cstdint>
#include <string_view>

// What each system's implementation gives the portable shell-open code.
namespace quaystone::shell_open_system {

// Opens target with the system's own means; raises an Error naming it when
// the system cannot.
void Open(std::string_view target, std::uintptr_t owner_window);

}  // namespace quaystone::shell_open_system
