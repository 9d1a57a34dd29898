#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// A variable of this process's environment, its name matched without regard
// to case as Windows does; empty when it is not set.
std::string GetProcessVariable(std::string_view name);

}  // namespace quaystone
