#pragma once

#include <string>

#include "platform/known_folders.h"

// What each system's implementation gives the portable known-folder code.
namespace quaystone::known_folders_system {

// The system's own folders, as the system gives them.
std::string ApplicationDataFolder();
std::string TemporaryFolder();
std::string ExecutableFolder();
// The folder without a trailing delimiter, except where the delimiter is the
// whole root ("/", "C:\").
std::string WithoutTrailingDelimiter(std::string folder);

}  // namespace quaystone::known_folders_system
