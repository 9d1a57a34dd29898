#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quaystone {

// An exclusive lock on a lock file, held until the object goes. The system
// releases it when the holding process ends, however it ends, so a killed run
// never leaves a machine locked. The lock file itself stays: removing it would
// let two processes lock two different files of the same name.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// Takes the lock on the file at path (created, with its folder, where
// missing), waiting while another process holds it. Raises an Error naming the
// file when it cannot be opened or locked.
std::unique_ptr<FileLock> LockFileExclusively(const std::string& path);

// Takes the lock when no one holds it and writes note into the lock file, for
// those who then find it taken; answers null when another holds it. Raises an
// Error naming the file when it cannot be opened or locked.
std::unique_ptr<FileLock> TryLockFileExclusively(const std::string& path, std::string_view note);

// What the holder wrote into the lock file; empty when it cannot be read.
std::string ReadLockNote(const std::string& path);

}  // namespace quaystone
