#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// How to read text that carries no byte-order mark.
enum class UnmarkedText {
  Windows1252,         // what the IDEs write on western systems
  Utf8ElseWindows1252  // each valid UTF-8 sequence as such, each byte outside one as Windows-1252
};

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// Decodes UTF-16LE (without its mark); an unpaired surrogate becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
// The same for UTF-16BE.
std::string Utf16BeToUtf8(std::string_view bytes);
std::string Utf8ToUtf16Le(std::string_view utf8);

// The bytes of a text file as UTF-8: a UTF-8 or UTF-16LE byte-order mark
// selects that encoding (the mark itself is dropped); otherwise `unmarked`.
// Under a UTF-8 mark, each byte that starts no valid sequence becomes U+FFFD.
std::string DecodeText(std::string_view bytes, UnmarkedText unmarked);

// A Pascal source as the compiler reads it: a UTF-8, UTF-16LE or UTF-16BE
// byte-order mark selects that encoding; without one, Windows-1252 (the ANSI
// code page of the IDEs' western systems).
std::string DecodeSourceText(std::string_view bytes);

}  // namespace quaystone
