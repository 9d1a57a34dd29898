#pragma once

#include <string>

#include "platform/paths.h"

namespace quaystone::testing {

// A path written with "/" in the platform's delimiter.
inline std::string NativePath(std::string path) {
  for (char& c : path) c = c == '/' ? PathDelim : c;
  return path;
}

}  // namespace quaystone::testing
