#include "platform/posix/file_stamp_posix.h"

#include <time.h>

#include <cerrno>
#include <string>

#include "platform/file_stamp_lookup.h"

namespace quaystone {

FileStamp StampOfStatus(const struct stat& status) {
  FileStamp stamp;
  stamp.identity =
      static_cast<std::uint64_t>(status.st_ino) ^ (static_cast<std::uint64_t>(status.st_dev) << 32);
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.status_changed =
      static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  stamp.settled = now.tv_sec - status.st_mtim.tv_sec >= 2;
  return stamp;
}

FileStampLookup LookUpFileStamp(std::string_view path) {
  // The system wants the name ended by a zero; a load looks at thousands, so
  // a name that fits is ended on the stack instead of in a copy on the heap.
  char short_name[512];
  std::string long_name;
  const char* name = short_name;
  if (path.size() < sizeof short_name) {
    path.copy(short_name, path.size());
    short_name[path.size()] = '\0';
  } else {
    long_name.assign(path);
    name = long_name.c_str();
  }
  struct stat status;
  if (::stat(name, &status) != 0) {
    // The errors that opening it would take for "no such file"; any other
    // is the opener's to report.
    return errno == ENOENT || errno == ENOTDIR ? FileStampLookup::NoFile() : FileStampLookup{};
  }
  if (S_ISREG(status.st_mode)) return FileStampLookup::File(StampOfStatus(status));
  return S_ISDIR(status.st_mode) ? FileStampLookup::Folder(StampOfStatus(status)) : FileStampLookup::NoFile();
}

}  // namespace quaystone
