#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_stamp_lookup.h"

namespace quaystone {

// While one exists on a thread, each folder is looked at once on that thread:
// a load of component lists asks for the same component and package folders
// for every IDE, and a file cache answers "still missing" from the stamp of
// its folder. What the first look saw stands for the rest of the scope, as
// if the whole load had looked at that moment. Scopes nest; the innermost
// answers.
class FolderLooks {
 public:
  FolderLooks();
  ~FolderLooks();
  FolderLooks(const FolderLooks&) = delete;
  FolderLooks& operator=(const FolderLooks&) = delete;

  // The scope of this thread, or null.
  static FolderLooks* Current();

  // What the entry at folder is, looked at on the first call for it.
  const FileStampLookup& LookUp(std::string_view folder);

 private:
  // Looked up by a view of the path, without a copy of it.
  struct NameHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  FolderLooks* outer_;
  std::unordered_map<std::string, FileStampLookup, NameHash, std::equal_to<>> looks_;
};

// The stamp of path's folder: from the thread's scope where there is one,
// else looked at now.
FileStampLookup LookUpFolderOf(const std::string& path);

// Whether path is a folder, through the thread's scope where there is one.
bool FolderExists(const std::string& path);

}  // namespace quaystone
