#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/error.h"
#include "platform/file_move.h"

namespace quaystone {
namespace {

[[noreturn]] void FailMove(const std::string& from, const std::string& to, int error_number) {
  throw Error("Cannot rename " + from + " to " + to + ": " + std::strerror(error_number));
}

}  // namespace

bool MoveFileNoReplace(std::string_view from, std::string_view to) {
  const std::string source(from);
  const std::string target(to);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // File systems without the no-replace rename: a hard link fails on an
  // existing name just as surely, and the old name goes after it.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) FailMove(source, target, errno);
  if (::link(source.c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return false;
    FailMove(source, target, errno);
  }
  if (::unlink(source.c_str()) != 0) FailMove(source, target, errno);
  return true;
}

}  // namespace quaystone
