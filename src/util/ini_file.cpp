#include "util/ini_file.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

// Codes 0 to 32 at both ends, as Trim removes them, without a copy: a large
// profile has tens of thousands of lines.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The INI service takes a value in matching quotes without them.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    // Every CR and LF ends a line: CR LF leaves an empty line between them,
    // which is skipped as every blank line is.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.rfind(']');
      // A bracket that is never closed opens no section, as in the Windows INI service.
      if (close == std::string_view::npos) continue;
      current = ini.OpenSection(line.substr(1, close - 1));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    current->try_emplace(UpperCase(Trimmed(line.substr(0, equals))),
                         Unquoted(Trimmed(line.substr(equals + 1))));
  }
  return ini;
}

IniFile IniFile::Load(std::string_view path) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Error&) {
    return IniFile();
  }
  return Parse(DecodeText(bytes, UnmarkedText::Utf8ElseWindows1252));
}

IniFile::Section* IniFile::OpenSection(std::string_view name) {
  section_names_.emplace_back(name);
  const auto [section, opened] = sections_.try_emplace(UpperCase(name));
  return opened ? &section->second : nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  const auto found = sections_.find(UpperCase(name));
  return found == sections_.end() ? nullptr : &found->second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  if (const Section* found = FindSection(section)) {
    const auto entry = found->find(UpperCase(key));
    if (entry != found->end()) return entry->second;
  }
  return std::string(default_value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t default_value) const {
  const std::string text = ReadString(section, key, "");
  const std::optional<std::int64_t> value = ParseInteger(text);
  if (!value) return default_value;
  const bool hexadecimal = text.find_first_of("$xX") != std::string::npos;
  // A hexadecimal value fills the 32 bits as they are: 0xFFFFFFFF is -1.
  if (hexadecimal && *value >= 0 && *value <= std::numeric_limits<std::uint32_t>::max()) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
  }
  if (*value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return default_value;
  }
  return static_cast<std::int32_t>(*value);
}

}  // namespace quaystone
