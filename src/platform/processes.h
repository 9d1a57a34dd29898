#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaystone {

// The full executable paths of the processes running now, as far as this user
// may see them. Processes whose path cannot be read are left out.
std::vector<std::string> RunningExecutablePaths();

// This process's id.
std::uint32_t CurrentProcessId();

// Whether a process with this id is running now. A process that this user may
// not look at counts as running.
bool ProcessIsRunning(std::uint32_t process_id);

}  // namespace quaystone
