/*
 * Decides whether a folder may be built in, and keeps the record that makes a later rebuild
 * possible. PrepareSandboxFolder runs before the build and answers the entries that were there and
 * stay; RecordSandboxEntries runs after it, takes that set as kept and lists everything else. The
 * record file links one run to the next: what it lists is what --force deletes.
 */
#include "sandbox/sandbox_tool_folder.h"

#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;

// Must begin with "#", since the reader of the record skips such lines and would take any other
// for an entry to delete.
constexpr const char* kRecordHeader =
    "# quaystone-sandbox made these entries of this folder; --force deletes them and builds anew.";

std::set<std::string> EntryNames(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(ToFsPath(folder), error), end; !error && it != end; it.increment(error)) {
    names.insert(FromFsPath(it->path().filename()));
  }
  // Reached both when the folder cannot be opened and when a step of the listing fails, so a
  // partial list is never returned.
  if (error) throw Error("Cannot list the folder " + folder + ": " + error.message());
  return names;
}

std::string EntryPath(const std::string& folder, const std::string& name) {
  return IncludeTrailingPathDelimiter(folder) + name;
}

// The entries that the record lists; a line that is not a plain name of this
// folder is refused rather than followed.
std::set<std::string> RecordedEntries(const std::string& folder) {
  const std::string record = EntryPath(folder, kSandboxRecordFile);
  std::set<std::string> names;
  for (const std::string& line : SplitLines(ReadFileBytes(record))) {
    if (line.empty() || line.starts_with("#")) continue;
    // Without this test a line such as "../other" would lead the deletion out of the folder. All
    // lines are read before the first entry is deleted, so one bad line stops everything.
    if (line == "." || line == ".." || line.find(PathDelim) != std::string::npos ||
        line == kSandboxRecordFile) {
      throw SandboxFolderRefused("The record " + record + " lists \"" + line +
                                 "\", which is not an entry of the sandbox folder: nothing was deleted");
    }
    names.insert(line);
  }
  return names;
}

}  // namespace

std::set<std::string> PrepareSandboxFolder(const std::string& folder, bool force) {
  std::error_code error;
  const fs::file_status status = fs::status(ToFsPath(folder), error);
  if (!fs::exists(status)) return {};
  if (!fs::is_directory(status)) {
    throw SandboxFolderRefused(folder + " exists and is not a folder: choose a new or empty folder");
  }
  std::set<std::string> entries = EntryNames(folder);
  if (entries.empty()) return {};
  const bool recorded = entries.contains(kSandboxRecordFile);
  if (!force) {
    throw SandboxFolderRefused(
        folder + " is not empty: choose a new or empty folder" +
        (recorded ? std::string(", or add --force to rebuild the sandbox that quaystone-sandbox made there")
                  : std::string()));
  }
  if (!recorded) {
    throw SandboxFolderRefused(
        folder + " is not empty and holds no sandbox that quaystone-sandbox made (no " + kSandboxRecordFile +
        " file): --force rebuilds only such a folder; nothing "
        "was changed");
  }
  // The record itself is not deleted, so after a failure halfway a further --force can carry on; a
  // listed entry that is already gone is no error for remove_all.
  for (const std::string& name : RecordedEntries(folder)) {
    const std::string path = EntryPath(folder, name);
    fs::remove_all(ToFsPath(path), error);
    if (error) throw Error("Cannot delete " + path + " of the earlier sandbox: " + error.message());
    entries.erase(name);
  }
  return entries;
}

void RecordSandboxEntries(const std::string& folder, const std::set<std::string>& kept) {
  std::string text = std::string(kRecordHeader) + "\n";
  for (const std::string& name : EntryNames(folder)) {
    // Leaving out the kept names protects the user's own files: a "notes.txt" that was there
    // before the build is not listed, so a later --force leaves it alone.
    if (!kept.contains(name) && name != kSandboxRecordFile) text += name + "\n";
  }
  WriteFileAtomically(EntryPath(folder, kSandboxRecordFile), text);
}

}  // namespace quaystone
