#include "installations/package_source.h"

#include "base/encoding.h"
#include "base/text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kDirective = "{$LIBSUFFIX";

bool BehindLineComment(std::string_view text, std::size_t pos) {
  const std::size_t line_start = text.find_last_of("\r\n", pos == 0 ? 0 : pos - 1);
  const std::size_t from = line_start == std::string_view::npos || pos == 0 ? 0 : line_start + 1;
  return text.substr(from, pos - from).find("//") != std::string_view::npos;
}

// A Pascal string after its opening quote, where '' stands for one quote.
std::string QuotedText(std::string_view text, std::size_t pos) {
  std::string value;
  while (pos < text.size()) {
    if (text[pos] == '\'') {
      if (pos + 1 < text.size() && text[pos + 1] == '\'') {
        value.push_back('\'');
        pos += 2;
        continue;
      }
      break;
    }
    value.push_back(text[pos++]);
  }
  return value;
}

}  // namespace

LibSuffix ParseLibSuffix(std::string_view source_text) {
  const std::string upper = UpperCase(source_text);
  LibSuffix suffix;
  for (std::size_t pos = upper.find(kDirective); pos != std::string::npos;
       pos = upper.find(kDirective, pos + 1)) {
    if (BehindLineComment(source_text, pos)) continue;
    std::size_t at = pos + kDirective.size();
    if (at < source_text.size() && source_text[at] != ' ' && source_text[at] != '\t') continue;
    while (at < source_text.size() && (source_text[at] == ' ' || source_text[at] == '\t')) ++at;
    if (at < source_text.size() && source_text[at] == '\'') {
      suffix.declared = true;
      suffix.text = QuotedText(source_text, at + 1);
      return suffix;
    }
    const std::size_t end = source_text.find_first_of("} \t\r\n", at);
    if (SameText(source_text.substr(at, end - at), "AUTO")) {
      suffix.declared = true;
      suffix.automatic = true;
      return suffix;
    }
  }
  return suffix;
}

LibSuffix ReadLibSuffix(const std::string& package_file_name) {
  if (!FileExists(package_file_name)) return {};
  return ParseLibSuffix(DecodeText(ReadFileBytes(package_file_name), UnmarkedText::Windows1252));
}

std::string PackageVersionOfTag(std::string_view version_tag) {
  const std::size_t digits = version_tag.find_first_of("0123456789");
  if (digits == std::string_view::npos) return {};
  return std::string(version_tag.substr(digits)) + "0";
}

}  // namespace quaystone
