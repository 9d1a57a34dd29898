#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// The long form of a path: on Windows every 8.3 short name in it replaced by
// the folder's or file's long name (as far as the path exists); elsewhere,
// where there are no short names, the path unchanged.
std::string LongPathName(std::string_view path);

}  // namespace quaystone
