#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/native_path.h"

namespace quaystone::testing {

// A file or folder of the shared real fixtures (relative with "/"), as a full
// path in this system's form. Full, so that a child with another working
// folder finds it too: under Wine the build's path has no drive, and a child
// on another drive would look on its own.
inline std::string SharedFixture(std::string_view relative) {
  std::error_code ignored;
  const std::filesystem::path path = std::filesystem::absolute(
      ToFsPath(NativePath(QUAYSTONE_SHARED_FIXTURES "/" + std::string(relative))), ignored);
  return FromFsPath(path);
}

}  // namespace quaystone::testing
