#include "platform/windows_paths.h"

#include <cstddef>

namespace quaystone {
namespace {

// Reads one character of UTF-8 text at pos and advances pos. A byte that does
// not start a valid sequence answers a code of its own (0x110000 + byte) so
// that such bytes still compare, but only with themselves.
char32_t NextCharacter(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  }
  if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
    ++pos;
    return 0x110000 + lead;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0x110000 + lead;
    }
    code = (code << 6) | (next & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  return code;
}

// The simple upper-case mapping of Windows' case table for the scripts that
// paths on western and eastern European systems use.
char32_t WindowsUpperCase(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    const bool odd = (c & 1) != 0;
    if (c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return odd ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return odd ? c : c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t Folded(char32_t c) { return c == U'/' ? U'\\' : WindowsUpperCase(c); }

bool IsWindowsDelimiter(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool SameWindowsPath(std::string_view a, std::string_view b) {
  std::size_t pos_a = 0;
  std::size_t pos_b = 0;
  while (pos_a < a.size() && pos_b < b.size()) {
    if (Folded(NextCharacter(a, pos_a)) != Folded(NextCharacter(b, pos_b))) return false;
  }
  return pos_a == a.size() && pos_b == b.size();
}

std::string_view WithoutTrailingWindowsDelimiter(std::string_view path) {
  if (path.size() > 1 && IsWindowsDelimiter(path.back())) path.remove_suffix(1);
  return path;
}

}  // namespace quaystone
