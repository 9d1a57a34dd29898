#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "base/error.h"
#include "platform/atomic_write_faults.h"
#include "platform/atomic_write_temporaries.h"
#include "platform/file_io.h"
#include "platform/file_read_ahead.h"
#include "platform/paths.h"
#include "platform/posix/file_stamp_posix.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

// True when a test asked this step to fail; fails it as the system would.
bool InjectedFailure(AtomicWriteStep step, const std::string& target) {
  if (!TakeAtomicWriteFault(step, target)) return false;
  errno = EIO;
  return true;
}

std::string SystemReason(int error_number) { return std::strerror(error_number); }

// Closes the descriptor when it goes out of scope, unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and answers the result of close().
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string ReadToEnd(int fd, const std::string& name) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw Error("cannot read " + name + ": " + SystemReason(errno));
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return bytes;
}

// The bytes of a regular file whose size fstat gave, in one read when the
// size still holds: a read of one byte more than that comes back short by
// exactly that byte at the end of the file. A file that grew is read on to its
// end; one that shrank reads short and is read on until a read finds the end.
std::string ReadSized(int fd, const std::string& name, std::size_t size) {
  std::string bytes(size + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw Error("cannot read " + name + ": " + SystemReason(errno));
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
    if (filled == size) break;
  }
  bytes.resize(filled);
  if (filled > size) bytes += ReadToEnd(fd, name);
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = ToFsPath(path).parent_path();
  return parent.empty() ? std::string(".") : FromFsPath(parent);
}

// The owner, group and permissions of the file being replaced.
struct FileOwnership {
  uid_t owner;
  gid_t group;
  mode_t mode;
};

// Empty when the file is new, so that it gets this process's owner and the
// permissions that the umask gives.
std::optional<FileOwnership> ExistingOwnership(const std::string& path) {
  struct stat target;
  if (::stat(path.c_str(), &target) != 0) return std::nullopt;
  return FileOwnership{target.st_uid, target.st_gid, static_cast<mode_t>(target.st_mode & 07777)};
}

// Gives the new file the owner, group and mode of the one it replaces: a run
// as root must not leave the user's own settings file root's, unreadable to
// them. The owner goes first, because a change of owner clears the set-id bits.
bool TakeOverOwnership(int fd, const std::optional<FileOwnership>& ownership) {
  if (!ownership) return true;
  struct stat created;
  if (::fstat(fd, &created) != 0) return false;
  if ((created.st_uid != ownership->owner || created.st_gid != ownership->group) &&
      ::fchown(fd, ownership->owner, ownership->group) != 0) {
    return false;
  }
  return ::fchmod(fd, ownership->mode) == 0;
}

// Opens a new file with a unique name beside the target (see
// TemporaryNameBeside) and answers its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryNameBeside(target, CurrentProcessId(), counter.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The rename is already done when this runs, so a failure here cannot undo the
// new content; some file systems refuse fsync on a folder, which is harmless.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string ReadFileBytes(std::string_view path) {
  const std::string name(path);
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw Error("cannot read " + name + ": " + SystemReason(errno));
  return ReadToEnd(file.get(), name);
}

std::optional<StampedFile> ReadStampedFileFromDisk(std::string_view path, const FileStamp* known) {
  const std::string name(path);
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw Error("cannot read " + name + ": " + SystemReason(errno));
  }
  struct stat status;
  if (::fstat(file.get(), &status) != 0) throw Error("cannot read " + name + ": " + SystemReason(errno));
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  StampedFile stamped;
  stamped.stamp = StampOfStatus(status);
  if (known && known->settled && known->SameAs(stamped.stamp)) return stamped;
  stamped.bytes = ReadSized(file.get(), name, static_cast<std::size_t>(status.st_size));
  return stamped;
}

void WriteFileAtomically(std::string_view path, std::string_view bytes) {
  const std::string target(path);
  const std::string folder = FolderOf(target);
  const std::optional<FileOwnership> ownership = ExistingOwnership(target);
  std::string temporary;

  auto fail = [&](const char* doing) {
    const int error_number = errno;
    throw Error("cannot write " + target + ": " + doing + ": " + SystemReason(error_number));
  };

  if (InjectedFailure(AtomicWriteStep::CreateTemporary, target)) fail("creating a temporary file beside it");
  FileDescriptor file(CreateTemporaryBeside(target, temporary));
  if (file.get() < 0) fail("creating a temporary file beside it");

  auto fail_and_remove = [&](const char* doing) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    errno = error_number;
    fail(doing);
  };

  if (InjectedFailure(AtomicWriteStep::WriteContent, target) || !WriteAll(file.get(), bytes)) {
    fail_and_remove("writing the temporary file");
  }
  // Rather no write than one that takes the file from its owner.
  if (!TakeOverOwnership(file.get(), ownership)) {
    fail_and_remove("giving the temporary file the owner, group and permissions of the file it replaces");
  }
  if (InjectedFailure(AtomicWriteStep::FlushContent, target) || ::fsync(file.get()) != 0 ||
      file.Close() != 0) {
    fail_and_remove("flushing the temporary file to disk");
  }
  // rename() replaces a link at the target as a link: what it pointed at keeps
  // its bytes, and the file stands where the link stood, with the new content.
  if (InjectedFailure(AtomicWriteStep::ReplaceTarget, target) ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    fail_and_remove("renaming the temporary file over it");
  }
  FlushFolder(folder);
  RemoveLeftoverTemporaries(target);
}

bool CopyFileBytes(std::string_view source, std::string_view target, bool overwrite) {
  std::error_code error;
  const bool copied = std::filesystem::copy_file(
      ToFsPath(source), ToFsPath(target),
      overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none,
      error);
  return copied && !error;
}

}  // namespace quaystone
