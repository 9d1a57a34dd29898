#include "platform/long_path.h"

namespace quaystone {

// POSIX file systems have no short names: every path is already in its long form.
std::string LongPathName(std::string_view path) { return std::string(path); }

}  // namespace quaystone
