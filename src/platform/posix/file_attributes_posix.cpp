/*
 * Translates between POSIX file modes and Windows-style attribute bits, for single paths and whole
 * folder listings. Both ways of reading go through AttributesOf, fed with lstat data so that a
 * link is described as itself. Setting attributes changes nothing but write permissions; the other
 * bits passed in are ignored.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// The size check keeps "." from counting as hidden; ".git" does.
bool IsHiddenName(std::string_view name) { return name.size() > 1 && name[0] == '.' && name != ".."; }

// The attributes that Windows would show for the entry, from its lstat data.
std::uint32_t AttributesOf(const std::string& path, std::string_view name, const struct stat& status) {
  std::uint32_t attributes = 0;
  if (S_ISLNK(status.st_mode)) {
    attributes |= kAttrReparsePoint;
    struct stat target;
    // stat follows the link, so a link to a folder gets both bits, while a dangling one goes
    // without the folder bit.
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) attributes |= kAttrDirectory;
  } else {
    if (S_ISDIR(status.st_mode)) attributes |= kAttrDirectory;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) attributes |= kAttrDevice;
    if ((status.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  }
  if (IsHiddenName(name)) attributes |= kAttrHidden;
  return attributes == 0 ? kAttrNormal : attributes;
}

}  // namespace

std::optional<std::uint32_t> GetFileAttributes(std::string_view path) {
  const std::string native(path);
  struct stat status;
  if (native.empty() || ::lstat(native.c_str(), &status) != 0) return std::nullopt;
  // Without the strip, "/home/.cache/" would yield an empty name and miss the hidden bit.
  return AttributesOf(native, ExtractFileName(ExcludeTrailingPathDelimiter(path)), status);
}

bool SetFileAttributes(std::string_view path, std::uint32_t attributes) {
  const std::string native(path);
  struct stat status;
  if (native.empty() || ::lstat(native.c_str(), &status) != 0) return false;
  // A link has no permissions of its own here, and changing its target's
  // would reach outside whatever the caller is working on.
  if (S_ISLNK(status.st_mode)) return true;
  mode_t mode = status.st_mode & 07777;
  if (attributes & kAttrReadOnly) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    // Only the owner's write bit comes back: 0664 made read-only is 0444, and clearing that gives
    // 0644.
    mode |= S_IWUSR;
  }
  return mode == (status.st_mode & 07777) || ::chmod(native.c_str(), mode) == 0;
}

bool ListDirectory(std::string_view folder, std::vector<DirectoryEntry>& entries) {
  const std::string native = folder.empty() ? std::string(".") : std::string(folder);
  DIR* directory = ::opendir(native.c_str());
  if (!directory) return false;
  const std::string prefix = IncludeTrailingPathDelimiter(native);
  bool complete = true;
  for (;;) {
    // readdir answers null both at the end and on failure; only errno tells them apart, and lstat
    // may have set it in the round before.
    errno = 0;
    const dirent* entry = ::readdir(directory);
    if (!entry) {
      complete = errno == 0;
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    const std::string path = prefix + std::string(name);
    struct stat status;
    // An entry removed since readdir saw it is no longer there to report.
    if (::lstat(path.c_str(), &status) != 0) continue;
    entries.push_back(DirectoryEntry{std::string(name), AttributesOf(path, name, status)});
  }
  ::closedir(directory);
  return complete;
}

}  // namespace quaystone
