#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quaystone {

// The temporary files of atomic writes lie beside their target, named
// ".<name>.tmp-<process id>-<number>", so that a later write can tell whose
// they are.
std::string TemporaryNameBeside(std::string_view target, std::uint32_t process_id, unsigned number);

// Removes the temporary files that atomic writes of target left behind when
// their process was killed between creating and renaming them: those of
// processes that no longer run. Each target is looked at once per process,
// after its first successful write; what cannot be removed stays.
void RemoveLeftoverTemporaries(std::string_view target);

}  // namespace quaystone
