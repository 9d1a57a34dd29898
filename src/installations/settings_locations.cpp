/*
 * Finds where an IDE keeps a setting by scanning one constant table from top to bottom. A row
 * matches by its setting and its range of IDEs; its names are then copied into the result, with
 * the platform's name put in for a closing "*". When no row matches, the result is a default
 * SettingLocation, whose Exists answers false.
 */
#include "installations/settings_locations.h"

#include <array>
#include <climits>

namespace quaystone {
namespace {

// Which IDEs a row of the table is for: the classic Delphi and C++Builder
// when classic is set, and the RAD Studio versions from first to last.
struct IdeRange {
  // Decides alone for every kind but brBorlandDevStudio; the version is not looked at then.
  bool classic;
  // Both ends belong to the range and count only for brBorlandDevStudio.
  int first;
  int last;
};

// The one range with classic set: a setting without a row of this range, such as CppLibraryPath,
// has no location in the classic IDEs.
constexpr IdeRange kClassicAndBds1To4{true, 1, 4};
// Lies within kClassicAndBds1To4, so its rows must stand before the rows of that range. Versions 1
// and 2 then take the default, while 3 and 4 go on to the registry row.
constexpr IdeRange kBds1To2{false, 1, 2};
constexpr IdeRange kBds5To7{false, 5, 7};
// Serves the C++ rows, whose property names are the same for 5 to 7 and for 8; the Delphi rows
// need the two ranges apart because their property names differ.
constexpr IdeRange kBds5To8{false, 5, 8};
constexpr IdeRange kBds8{false, 8, 8};
// The open end lets a later version match without a new row.
constexpr IdeRange kBds9On{false, 9, INT_MAX};

// A section of one platform ends in "\*", which stands for the platform's
// name: "Library\*" is "Library\Win32" for Win32.
constexpr const char* kPerPlatformLibrary = "Library\\*";
constexpr const char* kPerPlatformCppPaths = "C++\\Paths\\*";

struct Row {
  IdeSetting setting;
  IdeRange ides;
  // What a row does not have is an empty literal, never null: LocateSetting builds strings from
  // these pointers and reads the first character of both property names.
  const char* section;
  const char* value_name;
  const char* property;
  const char* fallback_property;
  // Differs from None only in rows that name neither a section nor a property.
  SettingDefault fallback;
};

// The output folders of RAD Studio 5 and later are also kept in the registry
// ("Package DPL Output", "Package DCP Output"); they are read there when the
// option file has none.
// The first row that covers an IDE holds.
constexpr auto kTable = std::to_array<Row>({
    {IdeSetting::LibrarySearchPath, kClassicAndBds1To4, "Library", "Search Path", "", "",
     SettingDefault::None},
    {IdeSetting::LibrarySearchPath, kBds5To7, "Library", "Search Path", "Win32LibraryPath", "",
     SettingDefault::None},
    {IdeSetting::LibrarySearchPath, kBds8, "Library", "Search Path", "DelphiLibraryPath", "",
     SettingDefault::None},
    {IdeSetting::LibrarySearchPath, kBds9On, kPerPlatformLibrary, "Search Path", "DelphiLibraryPath", "",
     SettingDefault::None},

    {IdeSetting::LibraryBrowsingPath, kClassicAndBds1To4, "Library", "Browsing Path", "", "",
     SettingDefault::None},
    {IdeSetting::LibraryBrowsingPath, kBds5To7, "Library", "Browsing Path", "Win32BrowsingPath", "",
     SettingDefault::None},
    {IdeSetting::LibraryBrowsingPath, kBds8, "Library", "Browsing Path", "DelphiBrowsingPath", "",
     SettingDefault::None},
    {IdeSetting::LibraryBrowsingPath, kBds9On, kPerPlatformLibrary, "Browsing Path", "DelphiBrowsingPath", "",
     SettingDefault::None},

    {IdeSetting::CppLibraryPath, kBds5To8, "C++\\Paths", "LibraryPath", "CBuilderLibraryPath", "",
     SettingDefault::None},
    {IdeSetting::CppLibraryPath, kBds9On, kPerPlatformCppPaths, "LibraryPath", "CBuilderLibraryPath", "",
     SettingDefault::None},

    {IdeSetting::CppBrowsingPath, kClassicAndBds1To4, "CppPaths", "BrowsingPath", "", "",
     SettingDefault::None},
    {IdeSetting::CppBrowsingPath, kBds5To8, "C++\\Paths", "BrowsingPath", "CBuilderBrowsingPath", "",
     SettingDefault::None},
    {IdeSetting::CppBrowsingPath, kBds9On, kPerPlatformCppPaths, "BrowsingPath", "CBuilderBrowsingPath", "",
     SettingDefault::None},

    {IdeSetting::BplOutputPath, kBds1To2, "", "", "", "", SettingDefault::DefaultProjectsFolderBpl},
    {IdeSetting::BplOutputPath, kClassicAndBds1To4, "Library", "Package DPL Output", "", "",
     SettingDefault::None},
    {IdeSetting::BplOutputPath, kBds5To7, "Library", "Package DPL Output", "CBuilderBPLOutputPath",
     "Win32DLLOutputPath", SettingDefault::None},
    {IdeSetting::BplOutputPath, kBds8, "Library", "Package DPL Output", "CBuilderBPLOutputPath",
     "DelphiDLLOutputPath", SettingDefault::None},
    {IdeSetting::BplOutputPath, kBds9On, kPerPlatformLibrary, "Package DPL Output", "CBuilderBPLOutputPath",
     "DelphiDLLOutputPath", SettingDefault::None},

    {IdeSetting::DcpOutputPath, kBds1To2, "", "", "", "", SettingDefault::RootFolderLib},
    {IdeSetting::DcpOutputPath, kClassicAndBds1To4, "Library", "Package DCP Output", "", "",
     SettingDefault::None},
    {IdeSetting::DcpOutputPath, kBds5To7, "Library", "Package DCP Output", "Win32DCPOutput", "",
     SettingDefault::None},
    {IdeSetting::DcpOutputPath, kBds8, "Library", "Package DCP Output", "DelphiDCPOutput", "",
     SettingDefault::None},
    {IdeSetting::DcpOutputPath, kBds9On, kPerPlatformLibrary, "Package DCP Output", "DelphiDCPOutput", "",
     SettingDefault::None},
});

// Indexed by the TJclBDSPlatform value, so the order must follow that enumeration and a new
// platform needs its name here.
constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};

bool Covers(const IdeRange& range, TJclBorRADToolKind kind, int version) {
  if (kind != brBorlandDevStudio) return range.classic;
  return version >= range.first && version <= range.last;
}

}  // namespace

// For LibrarySearchPath in version 10 of brBorlandDevStudio and a platform value of 1, the rows
// for 1 to 4, 5 to 7 and 8 are passed over, and the row from 9 on gives "Library\Win64".
SettingLocation LocateSetting(IdeSetting setting, TJclBorRADToolKind kind, int version,
                              TJclBDSPlatform platform) {
  for (const Row& row : kTable) {
    if (row.setting != setting || !Covers(row.ides, kind, version)) continue;
    SettingLocation location;
    location.section = row.section;
    // Only the last character is replaced, so the backslash stays: in "Library\*", 9 characters
    // long, that is the one at index 8.
    if (location.section.ends_with("\\*"))
      location.section.replace(location.section.size() - 1, 1, kPlatformNames[platform]);
    location.value_name = row.value_name;
    // The row's order is the order of preference. Empty names are left out, so BplOutputPath in
    // version 5 gets two properties, LibrarySearchPath one, and a classic IDE none.
    for (const char* property : {row.property, row.fallback_property}) {
      if (*property) location.properties.emplace_back(property);
    }
    location.fallback = row.fallback;
    return location;
  }
  return {};
}

// Uses the same range as the per-platform rows, so both change over between versions 8 and 9; a
// classic IDE gives false at any version.
bool OptionFileIsPerPlatform(TJclBorRADToolKind kind, int version) { return Covers(kBds9On, kind, version); }

}  // namespace quaystone
