#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_lock.h"

namespace quaystone {

// An open lock file, locked or not; each system's implementation provides it.
class NativeFileLock : public FileLock {
 public:
  // Answers whether the lock was taken; false only when waiting is not wanted
  // and another process holds it. Raises an Error naming the file otherwise.
  virtual bool Lock(bool wait) = 0;
  // Replaces the file's content with note, where this user may write it.
  virtual void WriteNote(std::string_view note) = 0;
};

// Opens the lock file, creating it and its folder where missing; raises an
// Error naming the file when it cannot.
std::unique_ptr<NativeFileLock> OpenLockFile(const std::string& path);

// Creates the folder of a lock file where it is missing; raises an Error
// naming both when it cannot.
void CreateLockFileFolder(const std::string& path);

}  // namespace quaystone
