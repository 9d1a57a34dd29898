#include "platform/registry_file.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"

namespace quaystone {
namespace {

constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view kVersion4Header = "REGEDIT4";
constexpr std::string_view kLocalMachineName = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kCurrentUserName = "HKEY_CURRENT_USER";
// The registry editor keeps its lines of hex bytes within 80 columns.
constexpr std::size_t kHexLineWidth = 80;
constexpr std::string_view kHexContinuation = "\\\r\n  ";

// A malformed line, found while parsing; Parse adds the file name.
class MalformedLine : public std::runtime_error {
 public:
  MalformedLine(std::size_t line_index, const std::string& reason)
      : std::runtime_error(reason), line_index_(line_index) {}
  std::size_t line_index() const { return line_index_; }

 private:
  std::size_t line_index_;
};

std::string_view HiveName(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? kLocalMachineName : kCurrentUserName;
}

std::string IndexName(RegistryHive hive, std::string_view path) {
  return std::string(hive == RegistryHive::LocalMachine ? "M\\" : "U\\") + UpperCase(path);
}

// "" for a key directly under the hive.
std::string_view ParentPath(std::string_view path) {
  const std::size_t at = path.rfind('\\');
  return at == std::string_view::npos ? std::string_view() : path.substr(0, at);
}

std::string_view LastComponent(std::string_view path) {
  const std::size_t at = path.rfind('\\');
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

bool IsDescendantPath(std::string_view path, std::string_view ancestor) {
  return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
         SameText(path.substr(0, ancestor.size()), ancestor);
}

// A key path without empty parts; "" is the hive itself.
bool IsValidKeyPath(std::string_view path) {
  if (path.empty()) return true;
  return path.front() != '\\' && path.back() != '\\' && path.find("\\\\") == std::string_view::npos;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHexNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return HexDigit(c) >= 0; });
}

// The registry type number of "hex(N)", and the name the Windows SDK gives it.
std::string RegistryTypeName(unsigned long type) {
  static constexpr const char* kNames[] = {"REG_NONE",
                                           "REG_SZ",
                                           "REG_EXPAND_SZ",
                                           "REG_BINARY",
                                           "REG_DWORD",
                                           "REG_DWORD_BIG_ENDIAN",
                                           "REG_LINK",
                                           "REG_MULTI_SZ",
                                           "REG_RESOURCE_LIST",
                                           "REG_FULL_RESOURCE_DESCRIPTOR",
                                           "REG_RESOURCE_REQUIREMENTS_LIST",
                                           "REG_QWORD"};
  return type < std::size(kNames) ? kNames[type] : "type " + std::to_string(type);
}

// Reads a quoted text at line[pos] (which is the opening quote), undoing the
// escapes \\ and \", and moves pos past the closing quote.
std::string ParseQuoted(std::string_view line, std::size_t& pos, std::size_t line_index, const char* what) {
  std::string text;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    if (c == '\\') {
      if (pos + 1 >= line.size()) break;
      const char escaped = line[++pos];
      if (escaped != '\\' && escaped != '"') {
        throw MalformedLine(line_index, std::string("bad escape \"\\") + escaped + "\" in " + what +
                                            " (only \\\\ and \\\" are allowed)");
      }
      text.push_back(escaped);
    } else {
      text.push_back(c);
    }
  }
  throw MalformedLine(line_index, std::string("unterminated ") + what + ": the closing quote is missing");
}

std::string EscapeQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Appends the bytes of one line of a hex list ("25,00,42,00"); a line that is
// continued may end with a comma.
void ParseHexBytes(std::string_view segment, bool continued, std::size_t line_index, std::string& bytes) {
  const std::string list = Trim(segment);
  if (list.empty()) return;
  if (list.back() == ',' && !continued) {
    throw MalformedLine(line_index, "the list of bytes ends with a comma (is the file cut short?)");
  }
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string token = Trim(std::string_view(list).substr(start, end - start));
    if (token.size() != 2 || !IsHexNumber(token)) {
      throw MalformedLine(line_index, "bad byte \"" + token + "\": bytes are two hexadecimal digits");
    }
    bytes.push_back(static_cast<char>(HexDigit(token[0]) * 16 + HexDigit(token[1])));
    start = end + 1;
  }
}

std::string FormatHexValue(std::string prefix, std::string_view bytes) {
  std::string out = std::move(prefix);
  std::size_t line_length = out.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char token[4];
    std::snprintf(token, sizeof token, "%02x", static_cast<unsigned char>(bytes[i]));
    std::string piece = token;
    if (i + 1 < bytes.size()) piece.push_back(',');
    // Leaves room for the continuation's backslash.
    if (i > 0 && line_length + piece.size() + 1 > kHexLineWidth) {
      out += kHexContinuation;
      line_length = 2;
    }
    out += piece;
    line_length += piece.size();
  }
  return out;
}

// Text from the data of hex(1) or hex(2), up to its terminating NUL, which the
// registry editor always writes; without it the file was most likely cut short.
std::string DecodeHexText(const std::string& bytes, bool regedit4, std::size_t line_index) {
  const std::size_t unit = regedit4 ? 1 : 2;  // the old format holds ANSI text
  if (bytes.size() % unit != 0) {
    throw MalformedLine(line_index, "the UTF-16 text of the value has an odd number of bytes");
  }
  const std::string nul(unit, '\0');
  auto is_nul_at = [&](std::size_t at) { return bytes.compare(at, unit, nul) == 0; };
  if (bytes.size() < unit || !is_nul_at(bytes.size() - unit)) {
    throw MalformedLine(line_index, std::string("the text of the value lacks its terminating ") +
                                        (regedit4 ? "00" : "00,00") + " (is the file cut short?)");
  }
  std::size_t end = 0;
  while (!is_nul_at(end)) end += unit;
  const std::string_view text = std::string_view(bytes).substr(0, end);
  return regedit4 ? Windows1252ToUtf8(text) : Utf16LeToUtf8(text);
}

struct ParsedValue {
  std::string name;
  std::optional<RegistryValue> value;  // empty for the types that the system does not read
  std::string type_tag;                // "hex(7)" and the like, for those
  bool text_as_hex = false;            // hex(1) or hex(2)
  std::size_t last_line_index = 0;
};

// Parses the value that starts at lines[first], with its continuation lines.
ParsedValue ParseValue(const std::vector<std::string>& lines, std::size_t first, bool regedit4) {
  const std::string line = Trim(lines[first]);
  ParsedValue parsed;
  parsed.last_line_index = first;
  std::size_t pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else if (line[0] == '"') {
    parsed.name = ParseQuoted(line, pos, first, "value name");
  } else {
    throw MalformedLine(first, "not a key, a value or a comment: \"" + line + "\"");
  }
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (pos >= line.size() || line[pos] != '=') {
    throw MalformedLine(first, "\"=\" is missing after the value name");
  }
  const std::string data = Trim(std::string_view(line).substr(pos + 1));
  const std::string shown_name = parsed.name.empty() ? "@" : "\"" + parsed.name + "\"";

  if (data.empty()) throw MalformedLine(first, "the value " + shown_name + " has no data");
  if (data == "-") {
    throw MalformedLine(first, "deleting a value (" + shown_name + "=-) is not supported in this file");
  }
  if (data[0] == '"') {
    std::size_t data_pos = 0;
    RegistryValue value{RegistryValueType::String, ParseQuoted(data, data_pos, first, "text"), 0};
    if (data_pos != data.size()) throw MalformedLine(first, "unexpected text after the closing quote");
    parsed.value = std::move(value);
    return parsed;
  }
  if (StartsWithText(data, "dword:")) {
    const std::string digits = data.substr(6);
    if (digits.size() != 8 || !IsHexNumber(digits)) {
      throw MalformedLine(first, "bad dword \"" + digits + "\": a dword is eight hexadecimal digits");
    }
    parsed.value = RegistryValue{RegistryValueType::DWord, "",
                                 static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16))};
    return parsed;
  }
  if (!StartsWithText(data, "hex")) throw MalformedLine(first, "unknown kind of value data \"" + data + "\"");

  std::size_t colon = data.find(':');
  if (colon == std::string::npos) throw MalformedLine(first, "\":\" is missing after \"hex\"");
  const std::string tag = LowerCase(data.substr(0, colon));
  unsigned long type = 3;  // plain "hex:" is binary
  if (tag != "hex") {
    const std::string number = tag.size() > 5 ? tag.substr(4, tag.size() - 5) : "";
    if (tag.substr(0, 4) != "hex(" || tag.back() != ')' || number.size() > 8 || !IsHexNumber(number)) {
      throw MalformedLine(first, "bad value type \"" + data.substr(0, colon) + "\"");
    }
    type = std::stoul(number, nullptr, 16);
  }

  std::string bytes;
  std::string segment = data.substr(colon + 1);
  std::size_t index = first;
  while (true) {
    std::string list = Trim(segment);
    const bool continued = !list.empty() && list.back() == '\\';
    if (continued) list.pop_back();
    ParseHexBytes(list, continued, index, bytes);
    if (!continued) break;
    if (++index >= lines.size()) {
      throw MalformedLine(index - 1, "the file ends in the middle of the value " + shown_name +
                                         ", which continues on a next line (is the file cut short?)");
    }
    segment = lines[index];
  }
  parsed.last_line_index = index;
  if (type == 1 || type == 2) {
    parsed.text_as_hex = true;
    parsed.value = RegistryValue{type == 1 ? RegistryValueType::String : RegistryValueType::ExpandString,
                                 DecodeHexText(bytes, regedit4, index), 0};
  } else {
    parsed.type_tag = tag + " (" + RegistryTypeName(type) + ")";
  }
  return parsed;
}

bool SameValue(const RegistryValue& a, const RegistryValue& b) {
  if (a.type != b.type) return false;
  return a.type == RegistryValueType::DWord ? a.number == b.number : a.text == b.text;
}

// One value as the registry editor writes it; several lines for long hex data.
std::string FormatValue(std::string_view name, const RegistryValue& value) {
  std::string prefix = name.empty() ? "@=" : EscapeQuoted(name) + "=";
  switch (value.type) {
    case RegistryValueType::DWord: {
      char digits[9];
      std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.number));
      return prefix + "dword:" + digits;
    }
    case RegistryValueType::ExpandString:
      return FormatHexValue(prefix + "hex(2):", Utf8ToUtf16Le(value.text) + std::string(2, '\0'));
    case RegistryValueType::String:
      break;
  }
  // A quoted text cannot hold a line break; REG_SZ as hex bytes can.
  if (value.text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return FormatHexValue(prefix + "hex(1):", Utf8ToUtf16Le(value.text) + std::string(2, '\0'));
  }
  return prefix + EscapeQuoted(value.text);
}

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

// The file's lines, read as text, and as the bytes that are written back where
// no change touches them: in an unmarked file, a byte outside UTF-8 in one
// value stays as the user's file had it, and every other line keeps its bytes.
// A marked file declares its encoding and is written back as UTF-8 without the
// mark, so its kept lines are the text, as are those of the old format, which
// is written in the new one.
struct FileLines {
  std::vector<std::string> text;
  std::vector<std::string> kept;
};

FileLines SplitFileLines(std::string_view bytes) {
  FileLines lines{SplitLines(DecodeText(bytes, UnmarkedText::Utf8ElseWindows1252)), {}};
  const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE");
  const bool old_format = !lines.text.empty() && TrimRight(lines.text[0]) == kVersion4Header;
  // Line ends are single bytes that the decoding keeps, so both splits agree.
  lines.kept = marked || old_format ? lines.text : SplitLines(bytes);
  return lines;
}

}  // namespace

// A value, or a comment or blank line, inside a key's section.
struct RegistryFile::Entry {
  bool is_value = false;
  std::string name;                    // the value's name, "" for the default value
  std::vector<std::string> lines;      // as read; empty once a change rewrote the value
  std::optional<RegistryValue> value;  // empty for the types that the system does not read
  std::string type_tag;                // what those types are, for messages

  static Entry Trivia(std::string line) {
    Entry entry;
    entry.lines.push_back(std::move(line));
    return entry;
  }
  bool IsBlank() const { return !is_value && IsBlankLine(lines.front()); }
};

struct RegistryFile::Key {
  RegistryHive hive = RegistryHive::LocalMachine;
  std::string path;  // spelled as it first appeared
  // A key named only as the parent of others has no section of its own.
  bool has_section = false;
  std::size_t section_order = 0;
  std::string header_line;  // as read; empty for a section that a change added
  std::vector<Entry> entries;

  Entry* FindValue(std::string_view name) {
    for (Entry& entry : entries) {
      if (entry.is_value && SameText(entry.name, name)) return &entry;
    }
    return nullptr;
  }
};

namespace {

// The key path as the caller gave it, without a leading or trailing backslash.
std::string KeyPathArgument(std::string_view file_name, std::string_view key) {
  std::string_view path = key;
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (!IsValidKeyPath(path)) {
    throw Error(std::string(file_name) + ": \"" + std::string(key) +
                "\" is not a valid key name (it has an empty part)");
  }
  return std::string(path);
}

}  // namespace

RegistryFile::RegistryFile(std::string file_name)
    : file_name_(std::move(file_name)), header_line_(kVersion5Header), preamble_{""} {}
RegistryFile::~RegistryFile() = default;
RegistryFile::RegistryFile(RegistryFile&&) noexcept = default;
RegistryFile& RegistryFile::operator=(RegistryFile&&) noexcept = default;

RegistryFile RegistryFile::Parse(std::string_view bytes, std::string file_name) {
  RegistryFile file(std::move(file_name));
  const FileLines file_lines = SplitFileLines(bytes);
  const std::vector<std::string>& lines = file_lines.text;
  const std::vector<std::string>& kept = file_lines.kept;
  if (std::all_of(lines.begin(), lines.end(), IsBlankLine)) return file;
  try {
    const std::string first = TrimRight(lines[0]);
    const bool regedit4 = first == kVersion4Header;
    if (!regedit4 && first != kVersion5Header) {
      throw MalformedLine(0, "not a registry file: the first line must be \"" + std::string(kVersion5Header) +
                                 "\" or \"" + std::string(kVersion4Header) + "\"");
    }
    // A file of the old format is written in the new one, whose hex(2) data is UTF-16.
    file.header_line_ = regedit4 ? std::string(kVersion5Header) : kept[0];
    file.preamble_.clear();

    Key* section = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string trimmed = Trim(lines[i]);
      if (trimmed.empty() || trimmed[0] == ';') {
        if (section) {
          section->entries.push_back(Entry::Trivia(kept[i]));
        } else {
          file.preamble_.push_back(kept[i]);
        }
      } else if (trimmed[0] == '[') {
        section = &file.OpenSection(trimmed, kept[i], i);
      } else {
        if (!section) throw MalformedLine(i, "a value stands before the first key");
        ParsedValue parsed = ParseValue(lines, i, regedit4);
        Entry entry;
        entry.is_value = true;
        entry.name = parsed.name;
        entry.value = std::move(parsed.value);
        entry.type_tag = std::move(parsed.type_tag);
        if (!(regedit4 && parsed.text_as_hex)) {
          entry.lines.assign(kept.begin() + static_cast<std::ptrdiff_t>(i),
                             kept.begin() + static_cast<std::ptrdiff_t>(parsed.last_line_index + 1));
        }
        i = parsed.last_line_index;
        // As when the file is imported, a value named twice takes its last data.
        // Its name keeps the first spelling, so kept lines that spell it
        // otherwise are written anew; data of a type that the system does not
        // read cannot be, and keeps its lines with their spelling.
        if (Entry* earlier = section->FindValue(entry.name)) {
          if (entry.value) {
            if (entry.name != earlier->name) entry.lines.clear();
            entry.name = earlier->name;
          }
          *earlier = std::move(entry);
        } else {
          section->entries.push_back(std::move(entry));
        }
      }
    }
  } catch (const MalformedLine& malformed) {
    throw Error(file.file_name_ + ", line " + std::to_string(malformed.line_index() + 1) + ": " +
                malformed.what());
  }
  return file;
}

RegistryFile::Key& RegistryFile::OpenSection(std::string_view trimmed, const std::string& line,
                                             std::size_t line_index) {
  if (trimmed.back() != ']') throw MalformedLine(line_index, "the key line does not end with \"]\"");
  const std::string_view name = trimmed.substr(1, trimmed.size() - 2);
  if (!name.empty() && name.front() == '-') {
    throw MalformedLine(line_index, "deleting a key ([-...]) is not supported in this file");
  }
  const std::size_t delimiter = name.find('\\');
  const std::string_view hive_name = name.substr(0, delimiter);
  const std::string_view path =
      delimiter == std::string_view::npos ? std::string_view() : name.substr(delimiter + 1);
  RegistryHive hive;
  if (SameText(hive_name, kLocalMachineName)) {
    hive = RegistryHive::LocalMachine;
  } else if (SameText(hive_name, kCurrentUserName)) {
    hive = RegistryHive::CurrentUser;
  } else {
    throw MalformedLine(line_index, "the hive \"" + std::string(hive_name) + "\" is neither " +
                                        std::string(kLocalMachineName) + " nor " +
                                        std::string(kCurrentUserName));
  }
  if (!IsValidKeyPath(path) || (delimiter != std::string_view::npos && path.empty())) {
    throw MalformedLine(line_index, "the key name \"" + std::string(name) + "\" has an empty part");
  }
  Key& key = EnsureKey(hive, path);
  if (!key.has_section) {
    key.has_section = true;
    key.section_order = next_section_order_++;
    key.header_line = line;
  }
  return key;
}

std::string RegistryFile::Serialize() const {
  std::string out;
  auto put_line = [&out](std::string_view line) {
    out += line;
    out += "\r\n";
  };
  put_line(header_line_);
  for (const std::string& line : preamble_) put_line(line);

  std::vector<const Key*> sections;
  for (const auto& key : keys_) {
    if (key->has_section) sections.push_back(key.get());
  }
  std::sort(sections.begin(), sections.end(),
            [](const Key* a, const Key* b) { return a->section_order < b->section_order; });
  for (const Key* key : sections) {
    put_line(key->header_line.empty() ? "[" + KeyDisplayName(*key) + "]" : key->header_line);
    for (const Entry& entry : key->entries) {
      if (entry.lines.empty()) {
        put_line(FormatValue(entry.name, *entry.value));
      } else {
        for (const std::string& line : entry.lines) put_line(line);
      }
    }
  }
  return out;
}

bool RegistryFile::KeyExists(RegistryHive hive, std::string_view key) const {
  const std::string path = KeyPathArgument(file_name_, key);
  return path.empty() || FindKey(hive, path) != nullptr;
}

std::vector<std::string> RegistryFile::SubKeyNames(RegistryHive hive, std::string_view key) const {
  const std::string path = KeyPathArgument(file_name_, key);
  std::vector<std::string> names;
  for (const auto& candidate : keys_) {
    if (candidate->hive == hive && !candidate->path.empty() && SameText(ParentPath(candidate->path), path)) {
      names.emplace_back(LastComponent(candidate->path));
    }
  }
  return names;
}

std::vector<std::string> RegistryFile::ValueNames(RegistryHive hive, std::string_view key) const {
  std::vector<std::string> names;
  if (const Key* found = FindKey(hive, KeyPathArgument(file_name_, key))) {
    for (const Entry& entry : found->entries) {
      if (entry.is_value) names.push_back(entry.name);
    }
  }
  return names;
}

std::optional<RegistryValue> RegistryFile::ReadValue(RegistryHive hive, std::string_view key,
                                                     std::string_view name) const {
  Key* found = FindKey(hive, KeyPathArgument(file_name_, key));
  const Entry* entry = found ? found->FindValue(name) : nullptr;
  if (!entry) return std::nullopt;
  if (!entry->value) {
    throw Error(file_name_ + ": the value \"" + std::string(name) + "\" of key " + KeyDisplayName(*found) +
                " has the type " + entry->type_tag + ", which Quaystone does not read");
  }
  return entry->value;
}

bool RegistryFile::CreateKey(RegistryHive hive, std::string_view key) {
  const std::string path = KeyPathArgument(file_name_, key);
  if (path.empty() || FindKey(hive, path)) return false;
  GiveSection(EnsureKey(hive, path), next_section_order_++);
  return true;
}

bool RegistryFile::WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                              const RegistryValue& value) {
  Key& target = EnsureKey(hive, KeyPathArgument(file_name_, key));
  bool changed = false;
  if (!target.has_section) {
    GiveSection(target, next_section_order_++);
    changed = true;
  }
  if (Entry* existing = target.FindValue(name)) {
    if (existing->value && SameValue(*existing->value, value)) return changed;
    existing->value = value;
    existing->type_tag.clear();
    existing->lines.clear();
    return true;
  }
  Entry entry;
  entry.is_value = true;
  entry.name = std::string(name);
  entry.value = value;
  // New values go after the last value, before the blank lines that end the section.
  auto end = target.entries.end();
  while (end != target.entries.begin() && std::prev(end)->IsBlank()) --end;
  target.entries.insert(end, std::move(entry));
  return true;
}

bool RegistryFile::WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                                    const RegistryValue& value, std::string_view next_name) {
  bool changed = WriteValue(hive, key, name, value);
  Key& target = *FindKey(hive, KeyPathArgument(file_name_, key));
  auto index_of = [&](std::string_view value_name) -> std::optional<std::size_t> {
    const Entry* entry = target.FindValue(value_name);
    if (!entry) return std::nullopt;
    return static_cast<std::size_t>(entry - target.entries.data());
  };
  const std::size_t from = *index_of(name);
  std::size_t to = 0;
  if (next_name.empty()) {
    // It was the last value: after the last value, before the blank lines that end the section.
    to = target.entries.size();
    while (to > 0 && target.entries[to - 1].IsBlank()) --to;
  } else if (const std::optional<std::size_t> next = index_of(next_name);
             next && !SameText(next_name, name)) {
    to = *next;
  } else {
    return changed;  // the value that followed it is gone: it stays where it is
  }
  if (to == from || to == from + 1) return changed;
  Entry moved = std::move(target.entries[from]);
  target.entries.erase(target.entries.begin() + static_cast<std::ptrdiff_t>(from));
  if (to > from) --to;
  target.entries.insert(target.entries.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  return true;
}

bool RegistryFile::DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) {
  Key* found = FindKey(hive, KeyPathArgument(file_name_, key));
  if (!found) return false;
  Entry* entry = found->FindValue(name);
  if (!entry) return false;
  found->entries.erase(found->entries.begin() + (entry - found->entries.data()));
  return true;
}

bool RegistryFile::DeleteKey(RegistryHive hive, std::string_view key) {
  const std::string path = KeyPathArgument(file_name_, key);
  if (path.empty())
    throw Error(file_name_ + ": the hive " + std::string(HiveName(hive)) + " cannot be deleted");
  const Key* found = FindKey(hive, path);
  if (!found) return false;
  const std::string removed_path = found->path;
  auto removed = [&](const std::unique_ptr<Key>& candidate) {
    return candidate->hive == hive &&
           (SameText(candidate->path, removed_path) || IsDescendantPath(candidate->path, removed_path));
  };
  std::optional<std::size_t> first_removed_section;
  for (const auto& candidate : keys_) {
    if (removed(candidate) && candidate->has_section) {
      first_removed_section =
          std::min(first_removed_section.value_or(candidate->section_order), candidate->section_order);
    }
    if (removed(candidate)) keys_by_name_.erase(IndexName(hive, candidate->path));
  }
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), removed), keys_.end());

  // A parent that only the deleted keys named gets a section of its own where
  // they stood, so that it stays, in its place, when the file is read again.
  const std::string_view parent_path = ParentPath(removed_path);
  if (parent_path.empty()) return true;
  Key& parent = *FindKey(hive, parent_path);
  const bool named_by_others =
      std::any_of(keys_.begin(), keys_.end(), [&](const std::unique_ptr<Key>& other) {
        return other->hive == hive && other->has_section && IsDescendantPath(other->path, parent.path);
      });
  if (!parent.has_section && !named_by_others) {
    GiveSection(parent, first_removed_section.value_or(next_section_order_++));
  }
  return true;
}

RegistryFile::Key* RegistryFile::FindKey(RegistryHive hive, std::string_view path) const {
  const auto found = keys_by_name_.find(IndexName(hive, path));
  return found == keys_by_name_.end() ? nullptr : found->second;
}

RegistryFile::Key& RegistryFile::EnsureKey(RegistryHive hive, std::string_view path) {
  if (Key* found = FindKey(hive, path)) return *found;
  if (path.find('\\') == std::string_view::npos) return AddKey(hive, std::string(path));
  Key& parent = EnsureKey(hive, ParentPath(path));
  return AddKey(hive, parent.path + "\\" + std::string(LastComponent(path)));
}

RegistryFile::Key& RegistryFile::AddKey(RegistryHive hive, std::string path) {
  auto key = std::make_unique<Key>();
  key->hive = hive;
  key->path = std::move(path);
  Key& added = *key;
  keys_by_name_.emplace(IndexName(hive, added.path), &added);
  keys_.push_back(std::move(key));
  return added;
}

void RegistryFile::GiveSection(Key& key, std::size_t order) {
  key.has_section = true;
  key.section_order = order;
  key.header_line.clear();
  key.entries = {Entry::Trivia("")};
  // The section before it must end with a blank line, as the registry editor
  // separates its sections.
  Key* previous = nullptr;
  for (const auto& candidate : keys_) {
    if (candidate->has_section && candidate->section_order < order &&
        (!previous || candidate->section_order > previous->section_order)) {
      previous = candidate.get();
    }
  }
  if (previous) {
    if (previous->entries.empty() || !previous->entries.back().IsBlank()) {
      previous->entries.push_back(Entry::Trivia(""));
    }
  } else if (preamble_.empty() || !IsBlankLine(preamble_.back())) {
    preamble_.push_back("");
  }
}

std::string RegistryFile::KeyDisplayName(const Key& key) const {
  std::string name(HiveName(key.hive));
  if (!key.path.empty()) name += "\\" + key.path;
  return name;
}

}  // namespace quaystone
