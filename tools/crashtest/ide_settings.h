#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quaystone::crashtest {

// Every setting of a machine as a list of entries by where it is stored: a
// registry value ("HKCU\key\name"; the text split at ';', a number as one
// entry) and each property of each option file as it applies to Win32 and to
// Win64 ("file [Win64] name").
struct IdeSettings {
  std::map<std::string, std::vector<std::string>> entries;
};

// Parses the registry file and every option file; an Error names the file that
// does not parse.
IdeSettings ReadIdeSettings(const std::string& registry_file, const std::vector<std::string>& option_files);

// "lost: WHERE: ENTRY", "moved: WHERE: ENTRY" or "removed: WHERE" for each entry
// of before that after lacks or holds out of its order among the entries of
// before, leaving out those listed in expected.
std::vector<std::string> LostSettings(const IdeSettings& before, const IdeSettings& after,
                                      const std::set<std::string>& expected);

// Adds settings that belong to no one the installer knows, as another product
// or the user would: entries at both ends of every path list of the registry
// and the option files, a known package and an environment variable in every
// IDE's user key. The known package's file is made under foreign_folder.
void PlantForeignSettings(const std::string& registry_file, const std::vector<std::string>& option_files,
                          const std::string& foreign_folder);

}  // namespace quaystone::crashtest
