#pragma once

#include <string>
#include <vector>

#include "installations/installation_types.h"

namespace quaystone {

// The settings of an IDE that the path operations read and change.
enum class IdeSetting {
  LibrarySearchPath,    // the Delphi library search path
  LibraryBrowsingPath,  // the Delphi library browsing path
  CppLibraryPath,
  CppBrowsingPath,
  BplOutputPath,  // read only
  DcpOutputPath   // read only
};

// What an IDE that keeps a setting nowhere uses instead (RAD Studio 1 and 2).
enum class SettingDefault {
  None,
  DefaultProjectsFolderBpl,  // the default projects folder + "bpl"
  RootFolderLib              // the root folder + "lib"
};

// Where an IDE keeps one setting. The option file, where it holds the setting,
// gives the current value; a list is written to both places.
struct SettingLocation {
  std::string section;     // section of ConfigData; empty when the registry does not hold it
  std::string value_name;  // value in that section
  // Properties of the option file, in order of preference: the first that is
  // not empty gives an output folder; a list is the first property. Empty when
  // the option file does not hold the setting.
  std::vector<std::string> properties;
  SettingDefault fallback = SettingDefault::None;

  // False for a setting that this IDE does not have (the C++ library path
  // below RAD Studio 5): it is not touched.
  bool Exists() const { return !section.empty() || !properties.empty() || fallback != SettingDefault::None; }
};

// Where an IDE of that family and version (IDEVersionNumber) keeps the setting
// for platform. RAD Studio 9 and later keep the Delphi paths per platform.
SettingLocation LocateSetting(IdeSetting setting, TJclBorRADToolKind kind, int version,
                              TJclBDSPlatform platform);

// Whether the option file of that IDE evaluates its properties per platform
// and keeps new ones in the platform's own group (RAD Studio 9 and later).
bool OptionFileIsPerPlatform(TJclBorRADToolKind kind, int version);

}  // namespace quaystone
