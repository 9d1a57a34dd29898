/*
 * Looks a variable up by walking environ; the first match wins.
 */
#include "base/text.h"
#include "platform/environment.h"

extern char** environ;

namespace quaystone {

std::string GetProcessVariable(std::string_view name) {
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    // Only the first equals sign splits: A=b=c gives b=c for A.
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && SameText(text.substr(0, equals), name)) {
      return std::string(text.substr(equals + 1));
    }
  }
  return {};
}

}  // namespace quaystone
