#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone::dccsim {

// A path as the sources and switches write it (Windows sources use "\") with
// every delimiter turned into this system's.
std::string NativePath(std::string_view path);

// folder + delimiter + name; name alone when it is absolute or folder is empty.
std::string CombinePath(std::string_view folder, std::string_view name);

// The existing file or folder that path names when letter case is ignored, as
// Windows does: each part of the path that does not exist as written is
// matched against its folder's entries without regard to case. Empty when
// nothing matches.
std::optional<std::string> ResolveExistingPath(std::string_view path);

// The first folder in which the file name exists (letter case ignored), as
// the full path of the file found.
std::optional<std::string> FindFileInFolders(std::string_view file_name,
                                             const std::vector<std::string>& folders);

// Whether the folder holds an entry of exactly this name, letter case
// included, also where the file system ignores case.
bool HasEntryNamedExactly(std::string_view folder, std::string_view name);

// The lines of a text file as the compiler counts them.
int CountLines(std::string_view text);

}  // namespace quaystone::dccsim
