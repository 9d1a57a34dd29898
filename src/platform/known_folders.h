#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quaystone {

enum class KnownFolder {
  ApplicationData,  // the user's roaming application data (%APPDATA%)
  Temporary,        // the user's temporary folder
  Executable        // the folder of the running program
};

// The folder, without a trailing delimiter.
std::string GetKnownFolder(KnownFolder folder);

// Tests point a folder elsewhere for the rest of the process; nullopt restores
// the system's own.
void OverrideKnownFolder(KnownFolder folder, std::optional<std::string> path);

// Creates a new, empty file with a unique name in the temporary folder and
// answers its full path; raises an Error naming the folder when it cannot.
std::string CreateUniqueTemporaryFile(std::string_view prefix, std::string_view extension);

}  // namespace quaystone
