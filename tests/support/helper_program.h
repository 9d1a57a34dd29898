#pragma once

#include <string>
#include <string_view>

#include "support/native_path.h"

namespace quaystone::testing {

// The full path of one of the small programs in tests/helpers, as this
// system names executables (with ".exe" where it wants one).
inline std::string HelperProgram(std::string_view name) {
  return NativePath(QUAYSTONE_TEST_HELPERS_DIR "/" + std::string(name) + QUAYSTONE_EXECUTABLE_SUFFIX);
}

}  // namespace quaystone::testing
