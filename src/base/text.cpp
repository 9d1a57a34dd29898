/*
 * Folds, compares, searches, trims, parses and splits byte strings without consulting a locale.
 * Equality, ordering, hashing and searching all fold through ToUpperAscii, so two texts that
 * SameText calls equal also get the same TextHash, as a hash container requires. Bytes from 128 up
 * pass through folding unchanged, which keeps UTF-8 sequences intact. The functions share no state
 * and return copies, not views into their arguments.
 */
#include "base/text.h"

#include <algorithm>
#include <limits>

namespace quaystone {
namespace {

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Without the cast, bytes from 128 up would be negative where char is signed, and trimming would
// eat UTF-8 text.
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), ToUpperAscii);
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), ToLowerAscii);
  return result;
}

// Folding never changes a length, so texts of different sizes are told apart without reading them.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::size_t TextHash::operator()(std::string_view text) const {
  // FNV-1a over the upper-cased bytes.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(ToUpperAscii(c));
    hash *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash);
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
    // Folding to upper case also places the characters between "Z" and "a": "_" (95) sorts after
    // "B" (66), so "ab" comes before "a_".
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Folding keeps every byte in its place, so the position is valid in the original haystack; npos
// when absent, 0 for an empty needle.
std::size_t FindText(std::string_view haystack, std::string_view needle) {
  return UpperCase(haystack).find(UpperCase(needle));
}

std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsControlOrBlank(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsControlOrBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string ReplaceFirst(std::string_view text, std::string_view what, std::string_view with) {
  std::string result(text);
  // An empty text would be found at position 0, and with would be inserted there.
  if (what.empty()) return result;
  const std::size_t at = result.find(what);
  if (at != std::string::npos) result.replace(at, what.size(), with);
  return result;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  // A sign or prefix without digits, such as "-", "$" or "0x", is no number.
  if (pos >= text.size()) return std::nullopt;
  std::uint64_t value = 0;
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    if (digit < 0 || digit >= base) return std::nullopt;
    // Tests value * base + digit against limit without overflowing. In decimal, after
    // 922337203685477580 a 7 still fits the positive limit, while an 8 lowers the quotient to
    // 922337203685477579 and is refused.
    if (value > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base))
      return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  // The magnitude 2^63 has no positive int64 counterpart to negate, so the minimum is returned
  // directly.
  if (negative)
    return value == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
  return static_cast<std::int64_t>(value);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR LF counts as one line end: "a\r\n\nb" gives "a", an empty line and "b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace quaystone
