#pragma once

#include <string>

namespace quaystone {

// The user's configuration folder as the XDG rules place it: $XDG_CONFIG_HOME (when absolute),
// else .config in the home folder ($HOME, else the user database's entry).
// Empty when neither is known.
std::string UserConfigFolder();

}  // namespace quaystone
