/*
 * Deletes, copies and checks files and folders on top of the listing functions and
 * std::filesystem. Deletion by mask goes through IsDeletable and then RemoveEntry, whether the
 * names come from a fresh listing or from a FolderNames object. Copying by mask lists first, then
 * creates the target folder and passes each file to CopySingleFile. Most failures do not throw:
 * functions with a result report them there, while the void deletions pass over an entry that
 * cannot be removed.
 */
#include "util/file_routines.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "util/file_listing.h"
#include "util/folder_names.h"

namespace quaystone {
namespace {

std::vector<std::string> ListFlat(const std::string& path) {
  std::vector<std::string> list;
  FindFiles(path, list, kAttrAnyFile, true, false);
  return list;
}

// Removes a link itself, not its target. A path that does not exist gives false too, as nothing
// was removed.
bool RemoveEntry(const std::string& path) {
  std::error_code error;
  return std::filesystem::remove(ToFsPath(path), error) && !error;
}

// A symbolic link, or a file that shares its content with other names (a hard
// link): writing into either reaches files that are not this one.
bool IsLinkInPlace(const std::string& path) {
  std::error_code error;
  const std::filesystem::path native = ToFsPath(path);
  // symlink_status looks at the link itself, where status would follow it to the target.
  const std::filesystem::file_status status = std::filesystem::symlink_status(native, error);
  // A target that does not exist yet also ends in false, so the copy goes ahead without a removal.
  if (error) return false;
  if (std::filesystem::is_symlink(status)) return true;
  if (!std::filesystem::is_regular_file(status)) return false;
  const std::uintmax_t names = std::filesystem::hard_link_count(native, error);
  return !error && names > 1;
}

// The entry's own attributes decide: a link to a folder goes as a link,
// and its target's read-only mark neither keeps it nor lets it go.
bool IsDeletable(const std::string& file) {
  const std::optional<std::uint32_t> attributes = GetFileAttributes(file);
  if (!attributes || (*attributes & kAttrReadOnly) != 0) return false;
  // Only a plain folder has the directory bit alone. A file has neither bit or just the link bit,
  // and a linked folder has both, so these pass.
  return (*attributes & (kAttrDirectory | kAttrReparsePoint)) != kAttrDirectory;
}

}  // namespace

// DeleteFiles(path) works from this same list, so the answer shows beforehand what it will try to
// remove.
std::vector<std::string> FilesDeletedBy(const std::string& path) {
  std::vector<std::string> files;
  for (const std::string& file : ListFlat(path)) {
    if (IsDeletable(file)) files.push_back(file);
  }
  return files;
}

void DeleteFiles(const std::string& path, FolderNames& names) {
  const std::string folder = ExtractFilePath(path);
  const std::string file_part = ExtractFileName(path);
  const std::optional<std::vector<std::string>> listed = names.NamesIn(
      folder, [&file_part](std::string_view name) { return MatchesFlatListing(file_part, name); });
  // No names to be had from the object, so the folder is read directly instead.
  if (!listed) return DeleteFiles(path);
  for (const std::string& name : *listed) {
    const std::string file = folder + name;
    // The attributes are asked for now, by name. A name whose file has gone in the meantime has
    // none and is skipped.
    if (IsDeletable(file)) RemoveEntry(file);
  }
}

void DeleteFiles(const std::string& path) {
  for (const std::string& file : FilesDeletedBy(path)) RemoveEntry(file);
}

void CopyFiles(const std::string& path, const std::string& dest_dir) {
  // Listed before the target folder is made, so that a target newly created inside the source
  // folder does not turn up in its own copy list.
  const std::vector<std::string> files = ListFlat(path);
  ForceDirectories(dest_dir);
  const std::string target_folder = IncludeTrailingPathDelimiter(dest_dir);
  for (const std::string& file : files) CopySingleFile(file, target_folder + ExtractFileName(file), true);
}

bool ForceDirectories(const std::string& dir) {
  if (dir.empty()) throw Error("Unable to create directory");
  std::error_code ignored;
  std::filesystem::create_directories(ToFsPath(dir), ignored);
  // The folder's presence is the answer, because create_directories also returns false when the
  // folder was already there.
  return DirectoryExists(dir);
}

// A link in the way is removed first, so the copy becomes a file of its own. If the link cannot be
// removed, nothing is copied.
void CopySingleFile(const std::string& existing_file_name, const std::string& new_file_name, bool overwrite) {
  if (IsLinkInPlace(new_file_name)) {
    if (!overwrite) return;
    // Copying onto the link would write into whatever it points at.
    if (!RemoveEntry(new_file_name)) return;
  }
  CopyFileBytes(existing_file_name, new_file_name, overwrite);
}

bool DeleteDirTree(const std::string& dir) {
  const std::optional<std::uint32_t> dir_attributes = GetFileAttributes(dir);
  if (!dir_attributes || (*dir_attributes & kAttrDirectory) == 0) return false;
  // A linked folder goes as a link, so that the removal never reaches outside
  // the tree.
  if ((*dir_attributes & kAttrReparsePoint) != 0) return RemoveEntry(dir);
  std::vector<DirectoryEntry> entries;
  bool everything_removed = ListDirectory(dir, entries);
  const std::string prefix = IncludeTrailingPathDelimiter(dir);
  for (const DirectoryEntry& entry : entries) {
    const std::string path = prefix + entry.name;
    if ((entry.attributes & kAttrDirectory) != 0) {
      // The removal stands before the && so that it runs even after an earlier failure; the rest
      // of the tree is still cleared.
      everything_removed = DeleteDirTree(path) && everything_removed;
    } else {
      // Clears a read-only mark, which would make Windows refuse the deletion.
      SetFileAttributes(path, kAttrNormal);
      everything_removed = RemoveEntry(path) && everything_removed;
    }
  }
  // Something is left inside or the listing was cut short, so the folder stays with its attributes
  // untouched.
  if (!everything_removed) return false;
  SetFileAttributes(dir, kAttrNormal);
  return RemoveEntry(dir);
}

bool IsDirEmptyExcept(const std::string& dir, const std::string& sub_dir) {
  const std::vector<std::string> entries = ListFlat(IncludeTrailingPathDelimiter(dir) + "*.*");
  if (entries.empty()) return true;
  // The listing holds full names, so sub_dir has to be a full path as well; case and a trailing
  // delimiter on it do not matter.
  return entries.size() == 1 && SameText(entries.front(), ExcludeTrailingPathDelimiter(sub_dir));
}

}  // namespace quaystone
