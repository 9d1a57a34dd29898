#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quaystone {

// Asks the system to open target as a double click would: a web or mail
// address in the browser or mail program, a file with the program that the
// system associates with its kind. owner_window is the native handle of the
// window that asks (0 for none); systems without owners ignore it. Raises an
// Error naming the target when the system cannot open it.
void ShellOpen(std::string_view target, std::uintptr_t owner_window = 0);

// Tests see the targets instead of having them opened; an empty handler gives
// the opening back to the system.
void OverrideShellOpen(std::function<void(const std::string& target)> handler);

}  // namespace quaystone
