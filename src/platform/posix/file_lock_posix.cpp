#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "platform/file_lock.h"
#include "platform/file_lock_native.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

class FlockLock final : public NativeFileLock {
 public:
  FlockLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~FlockLock() override { ::close(fd_); }  // closing the last descriptor releases the lock
  FlockLock(const FlockLock&) = delete;
  FlockLock& operator=(const FlockLock&) = delete;

  bool Lock(bool wait) override;
  void WriteNote(std::string_view note) override {
    // A lock file opened only for reading carries no note; the lock holds all the same.
    if (::ftruncate(fd_, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, note.data(), note.size(), 0);
  }

 private:
  int fd_;
  std::string path_;
};

[[noreturn]] void Fail(const std::string& path, const char* doing) {
  throw Error(std::string("cannot ") + doing + " the lock file " + path + ": " + std::strerror(errno));
}

// A lock file that root creates in a user's folder gets the folder's owner,
// so that the user's own runs can still open it for their note.
void GiveToFolderOwner(int fd, const std::string& path) {
  const std::string folder = FromFsPath(ToFsPath(path).parent_path());
  struct stat owner;
  if (::stat(folder.empty() ? "." : folder.c_str(), &owner) != 0 || owner.st_uid == ::geteuid()) return;
  [[maybe_unused]] const int ignored = ::fchown(fd, owner.st_uid, owner.st_gid);
}

bool FlockLock::Lock(bool wait) {
  while (::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    if (!wait && errno == EWOULDBLOCK) return false;
    Fail(path_, "lock");
  }
  return true;
}

}  // namespace

// Open for writing the note where this user may; flock needs no more than
// reading, so a lock file that another user created still serves.
std::unique_ptr<NativeFileLock> OpenLockFile(const std::string& path) {
  CreateLockFileFolder(path);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    GiveToFolderOwner(fd, path);
  } else {
    if (errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path, "open");
  }
  return std::make_unique<FlockLock>(fd, path);
}

}  // namespace quaystone
