#pragma once

#include <string>
#include <string_view>

#include "support/native_path.h"

namespace quaystone::testing {

// A file or folder of the shared real fixtures (relative with "/"), in this
// system's path form.
inline std::string SharedFixture(std::string_view relative) {
  return NativePath(QUAYSTONE_SHARED_FIXTURES "/" + std::string(relative));
}

}  // namespace quaystone::testing
