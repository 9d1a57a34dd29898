#pragma once

#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace quaystone::testing {

// Makes an existing file one that no one can delete, root included (the
// file system's immutable flag), until the object goes. made() is false
// where the flag cannot be set (another system, a file system without it, a
// user without the right): a test then skips.
class UndeletableFile {
 public:
  explicit UndeletableFile(std::string path) : path_(std::move(path)) { made_ = SetImmutable(true); }
  ~UndeletableFile() {
    if (made_) SetImmutable(false);
  }
  UndeletableFile(const UndeletableFile&) = delete;
  UndeletableFile& operator=(const UndeletableFile&) = delete;

  bool made() const { return made_; }

 private:
  bool SetImmutable(bool on) const {
#ifdef __linux__
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
#else
    (void)on;
    return false;
#endif
  }

  std::string path_;
  bool made_ = false;
};

}  // namespace quaystone::testing
