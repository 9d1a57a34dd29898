#include "platform/windows_wildcards.h"

#include <string>

#include "base/text.h"

namespace quaystone {

bool MatchesWildcard(std::string_view name, std::string_view mask) {
  const std::string text = UpperCase(name);
  const std::string pattern = UpperCase(mask);
  // Greedy matching that, on a mismatch, lets the last "*" take one more
  // character: linear in practice, without the exponential backtracking.
  std::size_t t = 0, p = 0;
  std::size_t star = std::string::npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesWindowsFileMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") return true;
  if (MatchesWildcard(name, mask)) return true;
  return name.find('.') == std::string_view::npos && MatchesWildcard(std::string(name) + ".", mask);
}

}  // namespace quaystone
