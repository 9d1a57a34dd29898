/*
 * Reads the settings of a machine into one flat map, compares two such maps, and plants foreign
 * settings in a machine's files. Registry values and option file properties both become lists of
 * entries under a key that tells where they are stored, so one comparison serves for both.
 * Planting changes the files themselves, so it has to come before the reading that serves as the
 * before side. Additions are not reported: only what the earlier map holds can be lost or moved.
 */
#include "ide_settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>

#include "base/text.h"
#include "installations/env_options.h"
#include "installations/option_file.h"
#include "platform/file_io.h"
#include "platform/registry_file.h"

namespace quaystone::crashtest {
namespace {

// Each property is looked up once per platform listed here, and the name becomes part of its key
// in the settings map.
constexpr const char* kPlatforms[] = {"Win32", "Win64"};

// Drops empty entries, so "a;;b;" gives "a" and "b", and a doubled or trailing semicolon makes no
// difference in a comparison. The min turns npos into the text's length; without it, end + 1 would
// wrap to 0 and the loop would start over.
std::vector<std::string> SplitEntries(const std::string& text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string HiveName(RegistryHive hive) { return hive == RegistryHive::CurrentUser ? "HKCU" : "HKLM"; }

// Walks the key and everything below it depth first. A value with empty text is still recorded,
// with no entries, so that its removal can be noticed later.
void ReadRegistryKey(const RegistryFile& registry, RegistryHive hive, const std::string& key,
                     IdeSettings& settings) {
  for (const std::string& name : registry.ValueNames(hive, key)) {
    const auto value = registry.ReadValue(hive, key, name);
    if (!value) continue;
    std::vector<std::string> entries = value->type == RegistryValueType::DWord
                                           ? std::vector<std::string>{std::to_string(value->number)}
                                           : SplitEntries(value->text);
    settings.entries[HiveName(hive) + "\\" + key + "\\" + name] = std::move(entries);
  }
  for (const std::string& sub_key : registry.SubKeyNames(hive, key)) {
    // At the root of a hive the key is empty, and joining it as usual would put a backslash in
    // front of every path.
    ReadRegistryKey(registry, hive, key.empty() ? sub_key : key + "\\" + sub_key, settings);
  }
}

// Gathers names from all the PropertyGroup elements together, whatever their conditions; a name
// that occurs in several groups comes out once. Which value applies to a platform is left to
// EnvOptionsText.
std::set<std::string> PropertyNames(const std::string& text) {
  pugi::xml_document document;
  document.load_string(text.c_str());
  std::set<std::string> names;
  for (const pugi::xml_node group : document.document_element().children("PropertyGroup")) {
    for (const pugi::xml_node property : group.children()) {
      // Comments and text between the properties are child nodes too, but they are no settings.
      if (property.type() == pugi::node_element) names.insert(property.name());
    }
  }
  return names;
}

void ReadOptionFileSettings(const std::string& path, IdeSettings& settings) {
  const OptionFileContent content = ReadOptionFile(path);
  const EnvOptionsText options(content.text, path);
  for (const std::string& name : PropertyNames(content.text)) {
    for (const char* platform : kPlatforms) {
      // A property without a value for a platform gets no entry there, so one that stops applying
      // to Win64 alone is later reported as removed for Win64.
      if (const auto value = options.Property(name, platform)) {
        settings.entries[path + " [" + platform + "] " + name] = SplitEntries(*value);
      }
    }
  }
}

bool IsPathListName(std::string_view name) {
  // The length is checked first because size() - 4 would wrap for a shorter name and substr would
  // then throw.
  return name.size() >= 4 && SameText(name.substr(name.size() - 4), "Path");
}

// Turns "a;b" into "/foreign/first;a;b;/foreign/last"; a list that already ends in ";" gets no
// second one. An empty list stays empty. Applied twice, it adds the ends twice, so plant only once
// per machine.
std::string WithForeignEnds(const std::string& list) {
  if (list.empty()) return list;
  const std::string separator = list.ends_with(";") ? "" : ";";
  return "/foreign/first;" + list + separator + "/foreign/last";
}

void PlantInRegistryKey(RegistryFile& registry, const std::string& key, const std::string& foreign_package) {
  constexpr RegistryHive kHive = RegistryHive::CurrentUser;
  for (const std::string& name : registry.ValueNames(kHive, key)) {
    const auto value = registry.ReadValue(kHive, key, name);
    if (value && value->type != RegistryValueType::DWord && IsPathListName(name)) {
      // The value is written back with the type it had, so only its text changes.
      registry.WriteValue(kHive, key, name, RegistryValue{value->type, WithForeignEnds(value->text), 0});
    }
  }
  for (const std::string& sub_key : registry.SubKeyNames(kHive, key)) {
    const std::string path = key + "\\" + sub_key;
    if (SameText(sub_key, "Known Packages")) {
      registry.WriteValue(kHive, path, foreign_package,
                          RegistryValue{RegistryValueType::String, "Foreign Package", 0});
    } else if (SameText(sub_key, "Environment Variables")) {
      registry.WriteValue(kHive, path, "FOREIGNVAR",
                          RegistryValue{RegistryValueType::String, "/foreign/var", 0});
    }
    // The recursion also enters the keys just written to, so path lists at any depth below the
    // starting key are reached.
    PlantInRegistryKey(registry, path, foreign_package);
  }
}

}  // namespace

IdeSettings ReadIdeSettings(const std::string& registry_file, const std::vector<std::string>& option_files) {
  IdeSettings settings;
  const RegistryFile registry = RegistryFile::Parse(ReadFileBytes(registry_file), registry_file);
  for (const RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
    ReadRegistryKey(registry, hive, "", settings);
  }
  for (const std::string& path : option_files) ReadOptionFileSettings(path, settings);
  return settings;
}

// Takes the entries of after that before knows, then walks both lists in step. With before "a;b;c"
// and after "c;x;a", kept is "c;a": a is reported as moved because c stands first, b as lost, and
// c matches. The new x counts for nothing. If before holds an entry twice and after once, the
// second one is reported as moved.
std::vector<std::string> LostSettings(const IdeSettings& before, const IdeSettings& after,
                                      const std::set<std::string>& expected) {
  std::vector<std::string> losses;
  auto report = [&](std::string loss) {
    // An expected loss must equal the whole report text, prefix and place included.
    if (!expected.contains(loss)) losses.push_back(std::move(loss));
  };
  for (const auto& [where, entries] : before.entries) {
    const auto found = after.entries.find(where);
    if (found == after.entries.end()) {
      report("removed: " + where);
      continue;
    }
    // The entries of before as after holds them, in after's order.
    std::vector<std::string> kept;
    for (const std::string& entry : found->second) {
      if (std::find(entries.begin(), entries.end(), entry) != entries.end()) kept.push_back(entry);
    }
    // Index of the first kept entry not matched yet. It advances only on a match, so an entry out
    // of place leaves it where it is for the entries that follow.
    std::size_t next = 0;
    for (const std::string& entry : entries) {
      if (std::find(kept.begin(), kept.end(), entry) == kept.end()) {
        report("lost: " + where + ": " + entry);
      } else if (next < kept.size() && kept[next] == entry) {
        ++next;
      } else {
        report("moved: " + where + ": " + entry);
      }
    }
  }
  return losses;
}

void PlantForeignSettings(const std::string& registry_file, const std::vector<std::string>& option_files,
                          const std::string& foreign_folder) {
  std::filesystem::create_directories(foreign_folder);
  const std::string foreign_package = foreign_folder + "/ForeignPkg.bpl";
  std::ofstream(foreign_package) << "a package of another vendor\n";

  RegistryFile registry = RegistryFile::Parse(ReadFileBytes(registry_file), registry_file);
  for (const std::string& key : registry.SubKeyNames(RegistryHive::CurrentUser, "")) {
    PlantInRegistryKey(registry, key, foreign_package);
  }
  WriteFileAtomically(registry_file, registry.Serialize());

  // The closing tag must repeat the opening name. Elements with attributes, nested elements or no
  // text do not match and are copied unchanged.
  static const std::regex path_property("<(\\w*Path)>([^<]+)</\\1>");
  for (const std::string& path : option_files) {
    OptionFileContent content = ReadOptionFile(path);
    std::string planted;
    // Start of the text not copied yet. This iterator and the matches point into content.text, so
    // the result grows in a separate string and replaces the text only after the loop.
    auto last = content.text.cbegin();
    for (std::sregex_iterator match(content.text.begin(), content.text.end(), path_property), end;
         match != end; ++match) {
      planted.append(last, (*match)[0].first);
      planted +=
          "<" + (*match)[1].str() + ">" + WithForeignEnds((*match)[2].str()) + "</" + (*match)[1].str() + ">";
      last = (*match)[0].second;
    }
    // Copies what follows the last match, or the whole text when nothing matched.
    planted.append(last, content.text.cend());
    content.text = planted;
    WriteOptionFile(path, content);
  }
}

}  // namespace quaystone::crashtest
