#pragma once

#include <string>
#include <vector>

namespace quaystone {

// The full executable paths of the processes running now, as far as this user
// may see them. Processes whose path cannot be read are left out.
std::vector<std::string> RunningExecutablePaths();

}  // namespace quaystone
