#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// How an option file's text is stored on disk, kept so that it is written
// back the same way.
enum class OptionFileEncoding { Utf8, Utf8WithMark, Utf16LeWithMark };

struct OptionFileContent {
  std::string text;  // UTF-8, without the byte-order mark
  OptionFileEncoding encoding = OptionFileEncoding::Utf8;
};

// The content of an option file's bytes: a byte-order mark decides the encoding.
OptionFileContent DecodeOptionFile(std::string_view bytes);
std::string EncodeOptionFile(const OptionFileContent& content);

// Reads the IDE option file; raises an Error naming the file when it cannot.
OptionFileContent ReadOptionFile(std::string_view path);

// Replaces the option file's content so that a whole option file is there at
// every moment: the old content is first copied to path + ".bak", the new one
// written atomically, then the copy deleted. The copy stays only when the
// program dies between those steps. Raises an Error naming the file when a
// step fails; the option file then keeps its old content.
void WriteOptionFile(std::string_view path, const OptionFileContent& content);

}  // namespace quaystone
