// The profile reader: an INI file of any bytes loads, and every package list
// splits into items that a comma list written from them gives back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/comma_text.h"
#include "fuzz_check.h"
#include "fuzz_temp_file.h"
#include "util/ini_file.h"

namespace {

// Each item in double quotes, inner quotes doubled, separated by commas.
std::string ToCommaText(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ',';
    text += '"';
    for (const char c : item) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

void CheckPackageList(const std::string& text) {
  std::vector<std::string> items;
  quaystone::CommaTextToList(text, items);
  for (const std::string& item : items) {
    if (item.empty()) quaystone::fuzz::Fail("an empty item in a package list");
  }
  std::vector<std::string> again;
  quaystone::CommaTextToList(ToCommaText(items), again);
  if (again != items) quaystone::fuzz::Fail("the comma list written from the items gives other items");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quaystone::fuzz::ProcessTempFile profile("Profile.ini");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  profile.Write(bytes);
  const quaystone::IniFile ini = quaystone::IniFile::Load(profile.path());
  for (const std::string& section : ini.SectionNames()) {
    for (const char* key : {"RequiredPackages", "OptionalPackages", "OutdatedPackages"}) {
      CheckPackageList(ini.ReadString(section, key, ""));
    }
    ini.ReadInteger(section, "IsBase", 0);
  }
  CheckPackageList(bytes);
  return 0;
}
