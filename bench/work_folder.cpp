/*
 * Picks or creates one folder in the constructor, hands out paths below it, and deletes the whole
 * tree in the destructor unless it is kept. An empty request gets a newly created folder under the
 * temporary one. A named folder that exists must be empty, because the final delete does not tell
 * old content from new.
 */
#include "work_folder.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone::bench {
namespace {

std::string FreshTemporaryFolder() {
  const std::string temporary = GetKnownFolder(KnownFolder::Temporary);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string candidate =
        IncludeTrailingPathDelimiter(temporary) + "quaystone-bench-" + std::to_string(stamp);
    std::error_code error;
    // False covers both a name already taken and a failed creation; either way the next attempt
    // takes a new stamp.
    if (std::filesystem::create_directory(ToFsPath(candidate), error)) return candidate;
  }
  throw Error("Cannot make a fresh folder for the benchmark in " + temporary);
}

}  // namespace

WorkFolder::WorkFolder(const std::string& requested, bool keep) : keep_(keep) {
  if (requested.empty()) {
    path_ = FreshTemporaryFolder();
    return;
  }
  path_ = ExcludeTrailingPathDelimiter(requested);
  std::error_code error;
  if (std::filesystem::exists(ToFsPath(path_), error) && !std::filesystem::is_empty(ToFsPath(path_), error)) {
    // Throwing from the constructor means the destructor never runs, so the existing content
    // stays.
    throw Error("The work folder " + path_ + " is not empty: the benchmark removes what it builds there");
  }
  if (!ForceDirectories(path_)) throw Error("Cannot create the work folder " + path_);
}

WorkFolder::~WorkFolder() {
  if (!keep_) DeleteDirTree(path_);
}

std::string WorkFolder::Below(const std::string& name) const { return path_ + PathDelim + name; }

}  // namespace quaystone::bench
