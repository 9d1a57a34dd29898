#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quaystone {

// An INI file read the way the Windows INI service reads one: lines that begin
// with ";" are comments, "[name]" opens a section, "key=value" gives a value
// with the blanks around key and value ignored, and a value enclosed in
// matching single or double quotes loses them. Section names and keys match
// without regard to case. Values are read in full, whatever their length.
class IniFile {
 public:
  IniFile() = default;

  // The text of an INI file, already decoded to UTF-8.
  static IniFile Parse(std::string_view text);
  // A file that cannot be read gives an INI file without sections. Without a
  // byte-order mark, valid UTF-8 is read as such and anything else as
  // Windows-1252.
  static IniFile Load(std::string_view path);

  // In the order of the file, each section as often as it stands there.
  const std::vector<std::string>& SectionNames() const { return section_names_; }

  // A name that stands for several sections reads the first of them alone,
  // as the Windows INI service does: the keys of its later sections are never
  // read. Within a section the first value of a key wins.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // A decimal integer, or a hexadecimal one behind "0x" (any case) or "$", in
  // the range of a 32-bit integer; anything else gives default_value.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t default_value) const;

 private:
  // Keys and section names are held in upper case, so that a lookup costs
  // the same however many sections and keys the file has.
  using Section = std::unordered_map<std::string, std::string>;

  // The section that a name reads, or none.
  const Section* FindSection(std::string_view name) const;
  // Opens the next section of the file; nullptr when an earlier section of
  // the same name takes its reads, so that its keys are dropped.
  Section* OpenSection(std::string_view name);

  std::vector<std::string> section_names_;
  std::unordered_map<std::string, Section> sections_;
};

}  // namespace quaystone
