#pragma once

#include <string_view>

namespace quaystone {

// Renames the file from to the name to, never replacing a file that already
// has that name: answers false, and changes nothing, when to exists. Raises an
// Error naming both files on any other failure.
bool MoveFileNoReplace(std::string_view from, std::string_view to);

}  // namespace quaystone
