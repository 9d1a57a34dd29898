#pragma once

#include <string>
#include <string_view>

namespace quaystone::testing {

// The text as it stands between the quotes of a registry file's string value:
// backslashes (every Windows path has them) and quotes escaped.
inline std::string RegText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '"') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace quaystone::testing
