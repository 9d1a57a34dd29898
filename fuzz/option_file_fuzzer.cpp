// The option-file editor: a text that reads as an option file takes a folder
// into one of its path lists, is written and read again, and then gives the
// new list for that property and the old value for every other one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"
#include "fuzz_check.h"
#include "fuzz_temp_file.h"
#include "installations/env_options.h"
#include "installations/option_file.h"
#include "installations/path_list.h"

namespace {

using quaystone::EnvOptionsText;
using quaystone::NewOptionPlace;

constexpr const char* kPlatforms[] = {"Win32", "Win64"};
constexpr const char* kPathLists[] = {"DelphiLibraryPath", "DelphiBrowsingPath", "CppLibraryPath",
                                      "CppBrowsingPath"};

using Values = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

// The value of every property that the text defines, for each platform.
Values AllValues(const EnvOptionsText& options) {
  pugi::xml_document document;
  // This second parse only finds the property names; the values come from options.Property, the
  // code under test.
  document.load_buffer(options.Text().data(), options.Text().size());
  Values values;
  for (pugi::xml_node group : document.document_element().children("PropertyGroup")) {
    for (pugi::xml_node property : group.children()) {
      if (property.type() != pugi::node_element) continue;
      // One key for spellings that differ only in case; the erasing of the changed property below
      // relies on the same form.
      const std::string name = quaystone::UpperCase(property.name());
      // A name defined for one platform only still gets an entry for the other, possibly with no
      // value.
      for (const char* platform : kPlatforms) values[{name, platform}] = options.Property(name, platform);
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so all inputs of a process reuse one path; each Write truncates what the last input
  // left.
  static const quaystone::fuzz::ProcessTempFile option_file("EnvOptions.proj");
  option_file.Write(std::string(reinterpret_cast<const char*>(data), size));
  quaystone::OptionFileContent content = quaystone::ReadOptionFile(option_file.path());
  std::optional<EnvOptionsText> options;
  try {
    options.emplace(content.text, "EnvOptions.proj");
  } catch (const quaystone::Error&) {
    return 0;
  }
  // The choices follow the input's size, so that every seed tries several.
  const std::string name = kPathLists[size % 4];
  // The three choices vary independently, so sizes 0 to 15 cover all sixteen combinations. Size 13
  // gives DelphiBrowsingPath (13 % 4 = 1), Win64 (13 / 4 = 3, odd) and PlatformGroup (13 / 8 = 1,
  // odd).
  const std::string platform = kPlatforms[(size / 4) % 2];
  const NewOptionPlace place =
      (size / 8) % 2 ? NewOptionPlace::PlatformGroup : NewOptionPlace::FirstUnconditionalGroup;

  // Taken before SetProperty, which edits options in place.
  Values expected = AllValues(*options);
  std::string list = options->Property(name, platform).value_or("");
  // The ampersand and angle brackets must be escaped in XML, so the entry also tests that escaping
  // on the way out and back.
  quaystone::AddToPathList(list, "$(BDS)\\Fuzz & <Lib>");
  try {
    options->SetProperty(name, platform, list, place);
  } catch (const quaystone::Error&) {
    // Unlike a rejected input above, an Error here is a finding, since this text was already
    // accepted.
    quaystone::fuzz::Fail("SetProperty raised an error on an option file that was read");
  }

  quaystone::WriteOptionFile(option_file.path(), {options->Text(), content.encoding});
  const quaystone::OptionFileContent written = quaystone::ReadOptionFile(option_file.path());
  if (written.encoding != content.encoding) quaystone::fuzz::Fail("the option file changed its encoding");
  std::optional<EnvOptionsText> again;
  try {
    again.emplace(written.text, "EnvOptions.proj");
  } catch (const quaystone::Error&) {
    quaystone::fuzz::Fail("the written option file does not read again");
  }
  if (again->Property(name, platform) != list)
    quaystone::fuzz::Fail("the changed property does not read back");

  Values actual = AllValues(*again);
  const std::string key = quaystone::UpperCase(name);
  for (const char* each : kPlatforms) {
    // An unconditional definition serves both platforms.
    if (each == platform || place == NewOptionPlace::FirstUnconditionalGroup) {
      expected.erase({key, each});
      // The changed property leaves both maps, so the loops below compare only what had to stay
      // the same. With PlatformGroup and Win64, the Win32 entry remains and must keep its old
      // value.
      actual.erase({key, each});
    }
  }
  for (const auto& [property, value] : actual) {
    const auto before = expected.find(property);
    // A new entry is allowed if it has no value: setting a previously undefined property in a
    // Win32 group also lists its name for Win64, where it reads as undefined.
    if (before == expected.end() ? value.has_value() : before->second != value) {
      quaystone::fuzz::Fail("another property changed");
    }
  }
  // The loop above visits only entries that still exist, so lost ones need this second pass.
  for (const auto& [property, value] : expected) {
    if (value && !actual.contains(property)) quaystone::fuzz::Fail("another property vanished");
  }
  return 0;
}
