#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quaystone {

// Files in the temporary folder named "<prefix>-<process id>-<unique><extension>",
// so that a later run can tell the ones that a killed run left behind.

// The name of such a file, without its folder, for the unique part given.
std::string ProcessTemporaryFileName(std::string_view prefix, std::uint32_t process_id,
                                     std::string_view unique, std::string_view extension);

// Creates a new, empty one for this process and answers its full path; raises
// an Error naming the folder when it cannot.
std::string CreateProcessTemporaryFile(std::string_view prefix, std::string_view extension);

// Removes those of the prefix and extension whose process no longer runs;
// what cannot be removed stays, and names of other shapes are left alone.
void RemoveTemporaryFilesOfEndedProcesses(std::string_view prefix, std::string_view extension);

}  // namespace quaystone
