#pragma once

#include <string>
#include <string_view>

#include "platform/paths.h"

namespace quaystone::testing {

// A file or folder of the shared real fixtures (relative with "/"), in this
// system's path form.
inline std::string SharedFixture(std::string_view relative) {
  std::string path = std::string(QUAYSTONE_SHARED_FIXTURES) + "/" + std::string(relative);
  for (char& c : path) {
    if (c == '/') c = PathDelim;
  }
  return path;
}

}  // namespace quaystone::testing
