/*
 * Finds files for paths that come from Windows sources, on systems where letter case may matter.
 * CombinePath joins a name to a folder, ResolveExistingPath walks the result part by part, and
 * FindFileInFolders repeats that walk over a list of folders until a file turns up. These lookups
 * do not convert delimiters, so a path with "\" has to go through NativePath first. A folder that
 * cannot be listed counts as one without a match.
 */
#include "file_lookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace fs = std::filesystem;

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', PathDelim);
  std::replace(native.begin(), native.end(), '/', PathDelim);
  return native;
}

std::string CombinePath(std::string_view folder, std::string_view name) {
  if (folder.empty() || ToFsPath(name).is_absolute()) return std::string(name);
  return IncludeTrailingPathDelimiter(folder) + std::string(name);
}

namespace {

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

// The entry of folder whose name equals name without regard to case; the
// smallest such name when several do, so that the answer does not depend on
// the order of the folder listing.
std::optional<fs::path> FindEntryIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  std::optional<std::string> best;
  // An empty folder means the working folder, where a relative path starts.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = FromFsPath(it->path().filename());
    if (SameText(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / ToFsPath(*best);
}

}  // namespace

std::optional<std::string> ResolveExistingPath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const fs::path wanted = ToFsPath(path);
  // A path that exists as written keeps its own spelling.
  if (Exists(wanted)) return std::string(path);
  fs::path current = wanted.root_path();
  for (const fs::path& part : wanted.relative_path()) {
    const std::string name = FromFsPath(part);
    if (name.empty()) continue;
    // An exact match wins over other spellings. "." and ".." pass straight through because a
    // folder listing does not contain them. With src/Unit1.pas on disk, Src/unit1.PAS becomes src
    // first and then src/Unit1.pas.
    if (name == "." || name == ".." || Exists(current / part)) {
      current /= part;
      continue;
    }
    std::optional<fs::path> entry = FindEntryIgnoringCase(current, name);
    if (!entry) return std::nullopt;
    current = *entry;
  }
  return FromFsPath(current);
}

std::optional<std::string> FindFileInFolders(std::string_view file_name,
                                             const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::optional<std::string> found = ResolveExistingPath(CombinePath(folder, file_name));
    // A match that is no file does not end the search; the later folders still get their turn.
    if (found && FileExists(*found)) return found;
  }
  return std::nullopt;
}

bool HasEntryNamedExactly(std::string_view folder, std::string_view name) {
  std::error_code error;
  for (fs::directory_iterator it(ToFsPath(folder), error), end; !error && it != end; it.increment(error)) {
    if (FromFsPath(it->path().filename()) == name) return true;
  }
  return false;
}

int CountLines(std::string_view text) { return static_cast<int>(SplitLines(text).size()); }

}  // namespace quaystone::dccsim
