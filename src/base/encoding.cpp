#include "base/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quaystone {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Code points of Windows-1252 bytes 0x80 to 0x9F; the five undefined bytes map
// to the C1 control of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at text[pos]; answers its length, or 0 when invalid.
std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length;
  char32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Valid UTF-8 sequences as they stand; each byte that starts none is passed
// to invalid_byte, which appends what it stands for.
template <typename InvalidByte>
std::string DecodeUtf8Leniently(std::string_view bytes, InvalidByte invalid_byte) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp;
    const std::size_t length = DecodeUtf8At(bytes, pos, cp);
    if (length == 0) {
      invalid_byte(text, bytes.substr(pos, 1));
      ++pos;
    } else {
      text.append(bytes.substr(pos, length));
      pos += length;
    }
  }
  return text;
}

// Under a UTF-8 mark each byte that starts no valid sequence becomes U+FFFD,
// so that the text is UTF-8 whatever the file held and reads the same once
// written back.
std::string WithInvalidUtf8Replaced(std::string_view bytes) {
  return DecodeUtf8Leniently(bytes,
                             [](std::string& text, std::string_view) { AppendUtf8(text, kReplacement); });
}

// Without a mark each such byte is read as Windows-1252: one stray byte in a
// file must not change how every other letter of it reads.
std::string Utf8WithWindows1252Bytes(std::string_view bytes) {
  return DecodeUtf8Leniently(
      bytes, [](std::string& text, std::string_view byte) { text += Windows1252ToUtf8(byte); });
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp;
    const std::size_t length = DecodeUtf8At(bytes, pos, cp);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  // Most package sources are plain ASCII, which reads the same in both.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) {
      AppendUtf8(out, kWindows1252High[byte - 0x80]);
    } else {
      AppendUtf8(out, byte);
    }
  }
  return out;
}

namespace {

std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t low_byte = big_endian ? 1 : 0;
  auto unit_at = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[i + low_byte]) |
                                 (static_cast<unsigned char>(bytes[i + 1 - low_byte]) << 8));
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = unit_at(2 * i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char16_t low = unit_at(2 * (i + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
  }
  if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace

std::string Utf16LeToUtf8(std::string_view bytes) { return Utf16ToUtf8(bytes, false); }
std::string Utf16BeToUtf8(std::string_view bytes) { return Utf16ToUtf8(bytes, true); }

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  auto put = [&](char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp;
    std::size_t length = DecodeUtf8At(utf8, pos, cp);
    if (length == 0) {
      cp = kReplacement;
      length = 1;
    }
    pos += length;
    if (cp >= 0x10000) {
      put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string DecodeText(std::string_view bytes, UnmarkedText unmarked) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
    return WithInvalidUtf8Replaced(bytes.substr(kUtf8Mark.size()));
  if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark)
    return Utf16LeToUtf8(bytes.substr(kUtf16LeMark.size()));
  if (unmarked == UnmarkedText::Utf8ElseWindows1252) return Utf8WithWindows1252Bytes(bytes);
  return Windows1252ToUtf8(bytes);
}

std::string DecodeSourceText(std::string_view bytes) {
  if (bytes.substr(0, kUtf16BeMark.size()) == kUtf16BeMark)
    return Utf16BeToUtf8(bytes.substr(kUtf16BeMark.size()));
  return DecodeText(bytes, UnmarkedText::Windows1252);
}

}  // namespace quaystone
