/*
 * Takes a lock in two steps, opening the lock file and then locking the open file, and hands the
 * per-system NativeFileLock to the caller as a plain FileLock that owns the lock.
 */
#include "platform/file_lock.h"

#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/file_lock_native.h"
#include "platform/paths.h"

namespace quaystone {

void CreateLockFileFolder(const std::string& path) {
  const std::filesystem::path folder = ToFsPath(path).parent_path();
  // A bare name such as "run.lock" has no parent path, so there is nothing to create.
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw Error("cannot create the folder " + FromFsPath(folder) + " for the lock file " + path + ": " +
                error.message());
  }
}

std::unique_ptr<FileLock> LockFileExclusively(const std::string& path) {
  std::unique_ptr<NativeFileLock> lock = OpenLockFile(path);
  lock->Lock(true);
  return lock;
}

std::unique_ptr<FileLock> TryLockFileExclusively(const std::string& path, std::string_view note) {
  std::unique_ptr<NativeFileLock> lock = OpenLockFile(path);
  // The note is written only once the lock is held, so a caller that finds it taken leaves the
  // holder's note as it was.
  if (!lock->Lock(false)) return nullptr;
  lock->WriteNote(note);
  return lock;
}

std::string ReadLockNote(const std::string& path) {
  try {
    return ReadFileBytes(path);
  } catch (const Error&) {
    return {};  // the note only makes a message more helpful
  }
}

}  // namespace quaystone
