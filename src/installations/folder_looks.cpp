#include "installations/folder_looks.h"

#include "platform/paths.h"

namespace quaystone {
namespace {

thread_local FolderLooks* current_looks = nullptr;

}  // namespace

FolderLooks::FolderLooks() : outer_(current_looks) { current_looks = this; }

FolderLooks::~FolderLooks() { current_looks = outer_; }

FolderLooks* FolderLooks::Current() { return current_looks; }

const FileStampLookup& FolderLooks::LookUp(std::string_view folder) {
  const auto found = looks_.find(folder);
  if (found != looks_.end()) return found->second;
  return looks_.emplace(std::string(folder), LookUpFileStamp(folder)).first->second;
}

FileStampLookup LookUpFolderOf(const std::string& path) {
  // The path up to its last delimiter, without it (as ExtractFilePath, less
  // the delimiter, without a copy).
  const std::size_t delimiter = path.rfind(PathDelim);
  const std::string_view folder =
      std::string_view(path).substr(0, delimiter == std::string::npos ? 0 : delimiter);
  if (FolderLooks* looks = FolderLooks::Current()) return looks->LookUp(folder);
  return LookUpFileStamp(folder);
}

bool FolderExists(const std::string& path) {
  FolderLooks* looks = FolderLooks::Current();
  if (!looks) return DirectoryExists(path);
  const FileStampLookup& lookup = looks->LookUp(path);
  // A look that failed leaves the answer to the system's own test.
  if (lookup.kind == FileStampLookup::Kind::Unknown) return DirectoryExists(path);
  return lookup.kind == FileStampLookup::Kind::Folder;
}

}  // namespace quaystone
