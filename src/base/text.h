#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone {

// Case rules follow the ASCII letters only, as the names and markers that the
// system compares (package names, registry names, masks) are ASCII.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The one comparison for texts compared without regard to case.
bool SameText(std::string_view a, std::string_view b);
// Orders without regard to case: negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);

// Hash and equality of texts as SameText compares them, for a container
// looked up by a view without an upper-cased copy of the name.
struct TextHash {
  using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
  std::size_t operator()(std::string_view text) const;
};
struct SameTextEqual {
  using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library asks for it
  bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};
// Position of the first occurrence of needle without regard to case.
std::size_t FindText(std::string_view haystack, std::string_view needle);

// Removes characters of codes 0 to 32 at both ends, at the start or at the end.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Replaces the first occurrence of what (exact match); unchanged when absent.
std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with);

// An integer as the Pascal run-time reads one: an optional sign, then decimal
// digits, or hexadecimal digits behind "$" or "0x" (any case). Nothing else
// may stand before or after. Empty when the text is not such an integer or does
// not fit in 64 bits.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// Splits text at line ends: CR LF, LF or a lone CR. A final line end does not
// start another line.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace quaystone
