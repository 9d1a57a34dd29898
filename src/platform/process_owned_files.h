#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file_attributes.h"

namespace quaystone {

// Temporary files carry their writer's process id in their name, in the shape
// "<prefix><process id>-<rest>", so that a later run can remove those of
// killed runs.

// The process id in such a name, or none when the name has another shape.
std::optional<std::uint32_t> ProcessIdInName(std::string_view name, std::string_view prefix);

// Removes the files of the folder (with its trailing delimiter; empty for the
// current folder) that are wanted and carry after prefix the id of a process
// that no longer runs. Folders, this process's files and what cannot be
// removed stay.
void RemoveFilesOfEndedProcesses(std::string_view folder, std::string_view prefix,
                                 const EntryNameFilter& wanted);

}  // namespace quaystone
