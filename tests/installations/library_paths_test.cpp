/*
 * Tests how folders are added to and removed from an IDE's library and browsing paths, and where
 * those lists are kept. Each test sets up a Machine in a temporary directory, calls the Add and
 * Remove methods of its installation, then compares the stored registry values and, for versions
 * that use one, the whole option file with an exact text. Expected files are mostly derived from
 * the starting text with Replaced, so a byte changed elsewhere fails the test. The boolean results
 * count too: true means the list changed, false that there was nothing to do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"
#include "installations/installation.h"
#include "platform/file_io.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/registry_text.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The section may be nested with a backslash, as in "C++\\Paths". The pointers are not owned, so
// they have to stay valid until the Machine constructor has written the value; the tests pass
// string literals.
struct Setting {
  const char* section;
  const char* name;
  const char* value;
};

// One IDE on a machine of its own: the registry file, the IDE's bin folder
// with the tools that give it its personalities, and the user's option file.
class Machine {
 public:
  // The steps build on each other: the known folder points into dir_ before the installation is
  // asked for a path, the tools and the registry file are in place before the installation is
  // constructed, and the user settings go through the finished installation. A non-empty
  // env_options requires brBorlandDevStudio, because option_file() goes through bds_, which stays
  // null for the other kinds.
  Machine(TJclBorRADToolKind kind, const std::string& base_key, const std::string& version,
          const std::vector<const char*>& tools, const std::string& personalities,
          const std::vector<Setting>& user_settings, const std::string& env_options = {}) {
    OverrideKnownFolder(KnownFolder::ApplicationData, dir_ / "AppData");
    root_ = dir_ / "IDE";
    for (const char* tool : tools) WriteFile(root_ + "/bin/" + tool, "");
    const std::string key = base_key + "\\" + version;
    // In the registry-file format a bracketed line opens a key and the lines below it are its
    // values. RootDir is given a closing path delimiter, and the personalities are pasted in as
    // ready-made value lines; an empty string leaves the Personalities key without values.
    WriteFile(registry_file(), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" + key +
                                   "]\r\n\"RootDir\"=\"" + testing::RegText(root_ + PathDelim) +
                                   "\"\r\n\r\n[HKEY_LOCAL_MACHINE\\" + key + "\\Personalities]\r\n" +
                                   personalities + "\r\n");
    registry_ = OpenRegistryFile(registry_file());
    if (kind == brBorlandDevStudio) {
      // The raw pointer is taken before the move, so the object owned by ide_ stays reachable
      // under its derived type.
      auto bds = std::make_unique<TJclBDSInstallation>(*registry_, base_key, version);
      bds_ = bds.get();
      ide_ = std::move(bds);
    } else {
      ide_ = std::make_unique<TJclBorRADToolInstallation>(*registry_, kind, base_key, version);
    }
    for (const Setting& setting : user_settings) {
      ide_->ConfigData().WriteString(setting.section, setting.name, setting.value);
    }
    if (!env_options.empty()) WriteFile(option_file(), env_options);
  }
  // The override lives outside this object. Left in place, it would send later tests to a
  // directory that is gone. For the same reason two machines should not be alive at once: the
  // second would redirect the folder of the first.
  ~Machine() { OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt); }

  TJclBorRADToolInstallation& ide() { return *ide_; }
  TJclBDSInstallation& bds() { return *bds_; }
  const std::string& root() const { return root_; }
  std::string registry_file() const { return dir_ / "registry.reg"; }
  std::string option_file() const { return bds_->EnvOptionsFileName(); }
  std::string Stored(const char* section, const char* name) const {
    return ide_->ConfigData().ReadString(section, name);
  }

 private:
  TempDir dir_;
  std::string root_;
  // Declared before ide_ and so destroyed after it, because the installation is constructed from a
  // reference to this registry. dir_ comes first of all, so its files outlast both.
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBorRADToolInstallation> ide_;
  // Points at the object ide_ owns and is null unless the kind is brBorlandDevStudio. Both bds()
  // and option_file() dereference it, so they are for those machines only.
  TJclBDSInstallation* bds_ = nullptr;
};

// Value lines in registry-file syntax for the Personalities key. The CRLF only separates them; the
// Machine constructor adds the one after the last.
constexpr const char* kDelphiAndCpp = "\"Delphi.Win32\"=\"Delphi\"\r\n\"BCB\"=\"C++Builder\"";

// Replaces the first occurrence only, so callers lengthen the searched text until it can match
// just the intended element. When the text is missing, the expectation records it and replace()
// then throws std::out_of_range for the position npos, so a stale pattern cannot pass as an
// unchanged expectation.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return text.replace(at, what.size(), with);
}

TEST(LibraryPaths, ClassicIdesKeepThePathsInTheRegistry) {
  Machine delphi7(brDelphi, "SOFTWARE\\Borland\\Delphi", "7.0", {"dcc32.exe"}, "",
                  {{"Library", "Search Path", "$(DELPHI)\\Lib;;C:\\Foreign;"},
                   {"Library", "Browsing Path", "$(DELPHI)\\Source\\Vcl"}});
  TJclBorRADToolInstallation& ide = delphi7.ide();

  EXPECT_TRUE(ide.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  // Folders are compared without regard to case, so this finds the entry just added and returns
  // false.
  EXPECT_FALSE(ide.AddToLibrarySearchPath("/VENDOR/Lib", bpWin32));
  // The new entry goes behind the text as it stands, with a separator of its own. The old value
  // already ended in ";", hence the two semicolons before /vendor/lib; the empty entry after Lib
  // is kept as well.
  EXPECT_EQ(delphi7.Stored("Library", "Search Path"), "$(DELPHI)\\Lib;;C:\\Foreign;;/vendor/lib");
  EXPECT_TRUE(ide.AddToLibraryBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(delphi7.Stored("Library", "Browsing Path"), "$(DELPHI)\\Source\\Vcl;/vendor/src");

  // A closing delimiter does not matter for the match. The removal takes the entry and one
  // separator with it, which brings back the starting value with its final ";".
  EXPECT_TRUE(ide.RemoveFromLibrarySearchPath("/vendor/lib/", bpWin32));
  EXPECT_FALSE(ide.RemoveFromLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_EQ(delphi7.Stored("Library", "Search Path"), "$(DELPHI)\\Lib;;C:\\Foreign;");
  EXPECT_TRUE(ide.RemoveFromLibraryBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(delphi7.Stored("Library", "Browsing Path"), "$(DELPHI)\\Source\\Vcl");
  // The IDE's own variable names the folder.
  EXPECT_TRUE(ide.RemoveFromLibrarySearchPath(delphi7.root() + "/Lib", bpWin32));
  // The first of the two semicolons after "$(DELPHI)\\Lib" went with the entry. The second still
  // marks the empty entry, so the value now begins with ";".
  EXPECT_EQ(delphi7.Stored("Library", "Search Path"), ";C:\\Foreign;");

  // Only dcc32.exe is installed, so other platforms raise an error instead of returning false, and
  // the list stays as the last removal left it.
  EXPECT_THROW(ide.AddToLibrarySearchPath("/vendor/lib", bpWin64), Error);
  EXPECT_THROW(ide.RemoveFromLibrarySearchPath(";", bpOSX32), Error);
  EXPECT_EQ(delphi7.Stored("Library", "Search Path"), ";C:\\Foreign;");
}

TEST(LibraryPaths, RadStudio4KeepsCppBrowsingInCppPathsAndHasNoCppLibraryPath) {
  Machine bds4(
      brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "4.0", {"dcc32.exe"}, kDelphiAndCpp,
      {{"Library", "Search Path", "$(BDS)\\lib"}, {"CppPaths", "BrowsingPath", "$(BDS)\\source\\vcl"}});
  TJclBDSInstallation& ide = bds4.bds();

  EXPECT_TRUE(ide.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_EQ(bds4.Stored("Library", "Search Path"), "$(BDS)\\lib;/vendor/lib");
  EXPECT_TRUE(ide.AddToCppBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(bds4.Stored("CppPaths", "BrowsingPath"), "$(BDS)\\source\\vcl;/vendor/src");
  EXPECT_TRUE(ide.RemoveFromCppBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(bds4.Stored("CppPaths", "BrowsingPath"), "$(BDS)\\source\\vcl");

  // The snapshot is taken after the edits above, so it isolates the C++ library calls. For this
  // version they report false without an error, and comparing the whole file would also reveal a
  // value written under some other name.
  const std::string registry = ReadFile(bds4.registry_file());
  EXPECT_FALSE(ide.AddToCppLibraryPath("/vendor/lib", bpWin32));
  EXPECT_FALSE(ide.RemoveFromCppLibraryPath("/vendor/lib", bpWin32));
  EXPECT_EQ(ReadFile(bds4.registry_file()), registry);
}

// RAD Studio 2007 (5) to XE (8): one unconditional group; the registry holds
// an older value that the option file overrides.
const std::string kRadStudio2007Options =
    "\xEF\xBB\xBF<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
    "  <PropertyGroup Condition=\"'$(Config)'=='Base'\"/>\r\n"
    "  <PropertyGroup>\r\n"
    "    <Win32LibraryPath>$(BDS)\\lib;$(LANGDIR)\\x;</Win32LibraryPath>\r\n"
    "    <Win32BrowsingPath/>\r\n"
    "    <CBuilderBrowsingPath>$(BDS)\\include</CBuilderBrowsingPath>\r\n"
    "  </PropertyGroup>\r\n"
    "  <ProjectExtensions/>\r\n"
    "</Project>\r\n";

TEST(LibraryPaths, RadStudio5To8ReadTheOptionFileAndWriteBothPlaces) {
  // The registry and the option file start out different on purpose, so each result shows which of
  // them was read: the search path differs, the browsing path is "old" here but an empty element
  // there, and the C++ library path exists only in the registry.
  Machine bds5(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "5.0", {"dcc32.exe"}, kDelphiAndCpp,
               {{"Library", "Search Path", "$(BDS)\\lib"},
                {"Library", "Browsing Path", "old"},
                {"C++\\Paths", "LibraryPath", "$(BDS)\\lib\\obj"}},
               kRadStudio2007Options);
  TJclBDSInstallation& ide = bds5.bds();

  EXPECT_TRUE(ide.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ide.AddToLibraryBrowsingPath("/vendor/src", bpWin32));
  EXPECT_TRUE(ide.AddToCppLibraryPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ide.AddToCppBrowsingPath("/vendor/src", bpWin32));
  // The list comes from the option file, as $(LANGDIR)\\x shows, and the result is then written to
  // the registry too. Its final ";" again leaves an empty entry before the new one.
  EXPECT_EQ(bds5.Stored("Library", "Search Path"), "$(BDS)\\lib;$(LANGDIR)\\x;;/vendor/lib");
  // An element that is present but empty counts as an empty list. The registry's "old" is
  // therefore not used, and the new folder stands alone without a leading separator.
  EXPECT_EQ(bds5.Stored("Library", "Browsing Path"), "/vendor/src");
  // The option file has no CBuilderLibraryPath, so here the registry value is the starting point.
  EXPECT_EQ(bds5.Stored("C++\\Paths", "LibraryPath"), "$(BDS)\\lib\\obj;/vendor/lib");
  EXPECT_EQ(bds5.Stored("C++\\Paths", "BrowsingPath"), "$(BDS)\\include;/vendor/src");
  std::string expected = Replaced(kRadStudio2007Options, "$(LANGDIR)\\x;<", "$(LANGDIR)\\x;;/vendor/lib<");
  expected = Replaced(expected, "<Win32BrowsingPath/>", "<Win32BrowsingPath>/vendor/src</Win32BrowsingPath>");
  // The missing element is created behind the last one in the unconditional group, with that
  // group's indentation and the file's CRLF. The group conditioned on $(Config) comes first in the
  // file but is passed over.
  expected = Replaced(expected, "$(BDS)\\include</CBuilderBrowsingPath>",
                      "$(BDS)\\include;/vendor/src</CBuilderBrowsingPath>\r\n"
                      "    <CBuilderLibraryPath>$(BDS)\\lib\\obj;/vendor/lib</CBuilderLibraryPath>");
  EXPECT_EQ(ReadFile(bds5.option_file()), expected);

  EXPECT_TRUE(ide.RemoveFromLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ide.RemoveFromLibraryBrowsingPath("/vendor/src", bpWin32));
  EXPECT_TRUE(ide.RemoveFromCppLibraryPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ide.RemoveFromCppBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(bds5.Stored("Library", "Search Path"), "$(BDS)\\lib;$(LANGDIR)\\x;");
  EXPECT_EQ(bds5.Stored("Library", "Browsing Path"), "");
  // Removal does not bring back the starting bytes in two places: the self-closing browsing
  // element stays an open and close pair, and the C++ library element that was created remains,
  // holding the list taken over from the registry.
  EXPECT_EQ(ReadFile(bds5.option_file()),
            Replaced(Replaced(kRadStudio2007Options, "<Win32BrowsingPath/>",
                              "<Win32BrowsingPath></Win32BrowsingPath>"),
                     "$(BDS)\\include</CBuilderBrowsingPath>",
                     "$(BDS)\\include</CBuilderBrowsingPath>\r\n"
                     "    <CBuilderLibraryPath>$(BDS)\\lib\\obj</CBuilderLibraryPath>"));
  EXPECT_FALSE(std::filesystem::exists(bds5.option_file() + ".bak"));
}

TEST(LibraryPaths, RadStudioXeNamesTheDelphiProperties) {
  // Version 8.0 uses the same single group as 5.0 but the element names DelphiLibraryPath and
  // DelphiBrowsingPath. This file also has no byte order mark and no namespace, and neither is
  // added when it is written back.
  Machine xe(brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "8.0", {"dcc32.exe"}, kDelphiAndCpp, {},
             "<Project>\r\n  <PropertyGroup>\r\n    <DelphiLibraryPath>$(BDS)\\lib</DelphiLibraryPath>\r\n"
             "  </PropertyGroup>\r\n</Project>\r\n");
  EXPECT_TRUE(xe.ide().AddToLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(xe.ide().AddToLibraryBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(
      ReadFile(xe.option_file()),
      "<Project>\r\n  <PropertyGroup>\r\n    "
      "<DelphiLibraryPath>$(BDS)\\lib;/vendor/lib</DelphiLibraryPath>\r\n"
      "    <DelphiBrowsingPath>/vendor/src</DelphiBrowsingPath>\r\n  </PropertyGroup>\r\n</Project>\r\n");
  EXPECT_EQ(xe.Stored("Library", "Search Path"), "$(BDS)\\lib;/vendor/lib");
}

// RAD Studio XE2 (9) and later: per-platform groups, shaped like the IDE's own file.
const std::string kRadStudio102Options =
    "\xEF\xBB\xBF"
    R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <ProjectExtensions>
        <Borland.ProjectType/>
    </ProjectExtensions>
    <PropertyGroup/>
    <PropertyGroup Condition="'$(Platform)'=='Android'">
        <DelphiLibraryPath>$(BDSLIB)\$(PLATFORM)\Release</DelphiLibraryPath>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Platform)'=='Win32'">
        <DelphiLibraryPath>$(BDSLIB)\$(Platform)\release;$(BDS)\Imports</DelphiLibraryPath>
        <DelphiBrowsingPath>$(BDS)/source;$(BDS)\SOURCE\VCL;</DelphiBrowsingPath>
        <DelphiTranslatedLibraryPath>$(BDSLIB)\$(Platform)\release\$(LANGDIR)</DelphiTranslatedLibraryPath>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Platform)'=='Win64'">
        <DelphiLibraryPath>$(BDSLIB)\$(Platform)\release</DelphiLibraryPath>
        <DelphiBrowsingPath/>
    </PropertyGroup>
</Project>
)";

// The registry values "old32" and "old64" do not occur in the option file. Should either turn up
// in a result, the list was read from the wrong place.
class RadStudio102 : public ::testing::Test {
 protected:
  Machine machine_{brBorlandDevStudio,
                   "SOFTWARE\\Embarcadero\\BDS",
                   "19.0",
                   {"dcc32.exe", "dcc64.exe", "bcc64.exe"},
                   kDelphiAndCpp,
                   {{"Library\\Win32", "Search Path", "old32"}, {"Library\\Win64", "Search Path", "old64"}},
                   kRadStudio102Options};
  // Declared after machine_, since it is initialised from it.
  TJclBDSInstallation& ide_ = machine_.bds();
};

TEST_F(RadStudio102, KeepsTheDelphiPathsPerPlatform) {
  EXPECT_TRUE(ide_.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ide_.AddToLibrarySearchPath("/vendor/lib/Win64", bpWin64));
  EXPECT_TRUE(ide_.AddToLibraryBrowsingPath("/vendor/src", bpWin64));
  EXPECT_EQ(machine_.Stored("Library\\Win32", "Search Path"),
            "$(BDSLIB)\\$(Platform)\\release;$(BDS)\\Imports;/vendor/lib");
  EXPECT_EQ(machine_.Stored("Library\\Win64", "Search Path"),
            "$(BDSLIB)\\$(Platform)\\release;/vendor/lib/Win64");
  EXPECT_EQ(machine_.Stored("Library\\Win64", "Browsing Path"), "/vendor/src");
  std::string expected = Replaced(kRadStudio102Options, "$(BDS)\\Imports<", "$(BDS)\\Imports;/vendor/lib<");
  // The searched text spans two lines to pick the Win64 group: the Win32 library path does not end
  // in "release", and the Android one is spelled "Release" with no browsing element after it.
  expected = Replaced(expected, "release</DelphiLibraryPath>\n        <DelphiBrowsingPath/>",
                      "release;/vendor/lib/Win64</DelphiLibraryPath>\n"
                      "        <DelphiBrowsingPath>/vendor/src</DelphiBrowsingPath>");
  EXPECT_EQ(ReadFile(machine_.option_file()), expected);

  EXPECT_TRUE(ide_.RemoveFromLibrarySearchPath("/vendor/lib", bpWin32));
  // Entries match as whole folders, not by prefix: the Win64 list holds /vendor/lib/Win64, so
  // /vendor/lib is not found in it.
  EXPECT_FALSE(ide_.RemoveFromLibrarySearchPath("/vendor/lib", bpWin64));
  EXPECT_TRUE(ide_.RemoveFromLibrarySearchPath("/Vendor/Lib/Win64/", bpWin64));
  EXPECT_TRUE(ide_.RemoveFromLibraryBrowsingPath("/vendor/src", bpWin64));
  // The entry "$(BDS)/source" is the IDE's folder "source", trailing delimiter or not.
  EXPECT_TRUE(ide_.RemoveFromLibraryBrowsingPath(machine_.root() + "/source/", bpWin32));
  // Only the folder itself is taken out. The entry for its subfolder VCL stays, along with the
  // final ";".
  EXPECT_EQ(machine_.Stored("Library\\Win32", "Browsing Path"), "$(BDS)\\SOURCE\\VCL;");
  EXPECT_EQ(ReadFile(machine_.option_file()),
            Replaced(Replaced(kRadStudio102Options, "$(BDS)/source;", ""), "<DelphiBrowsingPath/>",
                     "<DelphiBrowsingPath></DelphiBrowsingPath>"));
}

TEST_F(RadStudio102, AddsTheCppPathsToThePlatformsGroup) {
  EXPECT_TRUE(ide_.AddToCppLibraryPath("/vendor/lib/Win64", bpWin64));
  EXPECT_TRUE(ide_.AddToCppBrowsingPath("/vendor/src", bpWin32));
  EXPECT_EQ(machine_.Stored("C++\\Paths\\Win64", "LibraryPath"), "/vendor/lib/Win64");
  EXPECT_EQ(machine_.Stored("C++\\Paths\\Win32", "BrowsingPath"), "/vendor/src");
  // Each platform's section holds its own lists.
  EXPECT_EQ(machine_.Stored("C++\\Paths\\Win32", "LibraryPath"), "");
  EXPECT_EQ(machine_.Stored("C++\\Paths\\Win64", "BrowsingPath"), "");
  // Each new element goes behind the last one of its platform's group: after DelphiBrowsingPath
  // for Win64 and after DelphiTranslatedLibraryPath for Win32. This file uses bare line feeds, so
  // the inserted line does too.
  std::string expected =
      Replaced(kRadStudio102Options, "<DelphiBrowsingPath/>",
               "<DelphiBrowsingPath/>\n        <CBuilderLibraryPath>/vendor/lib/Win64</CBuilderLibraryPath>");
  expected = Replaced(expected, "$(LANGDIR)</DelphiTranslatedLibraryPath>",
                      "$(LANGDIR)</DelphiTranslatedLibraryPath>\n"
                      "        <CBuilderBrowsingPath>/vendor/src</CBuilderBrowsingPath>");
  EXPECT_EQ(ReadFile(machine_.option_file()), expected);
  EXPECT_TRUE(ide_.RemoveFromCppLibraryPath("/vendor/lib/Win64", bpWin64));
  EXPECT_EQ(machine_.Stored("C++\\Paths\\Win64", "LibraryPath"), "");
}

// The user's own entries keep their spelling through an install and an
// uninstall: the option file ends as it began, byte for byte.
TEST_F(RadStudio102, AnAddedAndRemovedFolderLeavesTheUsersEntriesAsWritten) {
  // The list mixes what a plain XML rewrite would normalise: an undefined entity, an empty entry,
  // a comment, an escaped ampersand and a CDATA section. Saving a reparsed tree could alter these,
  // so the edit has to touch only the characters of the new entry.
  const std::string before =
      Replaced(kRadStudio102Options, "$(BDS)\\Imports<",
               "$(BDS)\\Imports;&xxe;;<!-- mine -->C:\\A&amp;B;<![CDATA[C:\\<odd>]]><");
  WriteFile(machine_.option_file(), before);
  EXPECT_TRUE(ide_.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  // The entry lands after the end of the CDATA section, just before the closing tag, as ordinary
  // element text.
  EXPECT_EQ(ReadFile(machine_.option_file()), Replaced(before, "]]><", "]]>;/vendor/lib<"));
  // The registry receives the decoded list: the comment is dropped, "&amp;" becomes "&" and the
  // CDATA content appears bare. The undefined "&xxe;" is kept literally, and the ";" after it is
  // the separator.
  EXPECT_EQ(machine_.Stored("Library\\Win32", "Search Path"),
            "$(BDSLIB)\\$(Platform)\\release;$(BDS)\\Imports;&xxe;;C:\\A&B;C:\\<odd>;/vendor/lib");
  EXPECT_TRUE(ide_.RemoveFromLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_EQ(ReadFile(machine_.option_file()), before);
}

TEST_F(RadStudio102, AFolderAlreadyListedChangesNothing) {
  const std::string registry = ReadFile(machine_.registry_file());
  // Variable names, letter case and slash direction are all levelled before comparing, so
  // "$(bds)/imports" equals the listed "$(BDS)\\Imports".
  EXPECT_FALSE(ide_.AddToLibrarySearchPath("$(bds)/imports", bpWin32));
  EXPECT_FALSE(ide_.AddToLibraryBrowsingPath("$(bds)\\Source\\vcl", bpWin32));
  EXPECT_FALSE(ide_.RemoveFromLibraryBrowsingPath("/not/listed", bpWin64));
  EXPECT_EQ(ReadFile(machine_.option_file()), kRadStudio102Options);
  EXPECT_EQ(ReadFile(machine_.registry_file()), registry);
}

TEST_F(RadStudio102, AnOptionFileThatIsNotXmlChangesNothing) {
  // PropertyGroup is never closed, so the text cannot be parsed. The error has to name the file
  // and arise before the registry is changed, or the two places would hold different lists.
  WriteFile(machine_.option_file(), "<Project><PropertyGroup></Project>");
  const std::string registry = ReadFile(machine_.registry_file());
  try {
    ide_.AddToLibrarySearchPath("/vendor/lib", bpWin32);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(machine_.option_file()), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadFile(machine_.registry_file()), registry);
  EXPECT_EQ(ReadFile(machine_.option_file()), "<Project><PropertyGroup></Project>");
}

TEST_F(RadStudio102, AFailedWriteOfTheOptionFileLeavesBothPlacesAsTheyWere) {
  const std::string registry = ReadFile(machine_.registry_file());
  // Arms one failure for the next atomic write, at the step that puts the new file in place of the
  // old. Since an edit concerns both places, the registry must not keep the new entry when the
  // option file could not take it.
  FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget);
  EXPECT_THROW(ide_.AddToLibrarySearchPath("/vendor/lib", bpWin32), Error);
  EXPECT_EQ(ReadFile(machine_.option_file()), kRadStudio102Options);
  EXPECT_EQ(ReadFile(machine_.registry_file()), registry);
}

TEST(LibraryPaths, PlatformsTheIdeCannotBuildForAreRefusedBeforeAnythingChanges) {
  // Without dcc64.exe there is no Win64 for Delphi, and without the BCB personality no C++ on any
  // platform. The stored Win64 search path and the Win64 group in the option file do not change
  // that.
  Machine delphi_only(brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "19.0", {"dcc32.exe"},
                      "\"Delphi.Win32\"=\"Delphi\"", {{"Library\\Win64", "Search Path", "x"}},
                      kRadStudio102Options);
  TJclBDSInstallation& bds = delphi_only.bds();
  // Reading an output path is refused just like editing a list, and so is a removal.
  // std::function<void()> lets calls with different results share one list, because it discards
  // what they return.
  const std::vector<std::function<void()>> refused = {
      [&] { bds.AddToLibrarySearchPath("/vendor/lib", bpWin64); },
      [&] { bds.RemoveFromLibraryBrowsingPath("$(BDS)\\lib", bpWin64); },
      [&] { bds.GetBPLOutputPath(bpWin64); },
      [&] { bds.GetDCPOutputPath(bpWin64); },
      [&] { bds.AddToCppLibraryPath("/vendor/lib", bpWin32); },
      [&] { bds.RemoveFromCppBrowsingPath("/vendor/lib", bpWin32); },
  };
  const std::string registry = ReadFile(delphi_only.registry_file());
  for (std::size_t i = 0; i < refused.size(); ++i) {
    try {
      refused[i]();
      ADD_FAILURE() << "call " << i << " was not refused";
    } catch (const Error& error) {
      // The wording is the same for each refusal, including the C++ calls for bpWin32, which is
      // otherwise a platform this IDE can build for.
      EXPECT_STREQ(error.what(), "This installation cannot generate binaries for an unknown platform") << i;
    }
  }
  EXPECT_EQ(ReadFile(delphi_only.registry_file()), registry);
  EXPECT_EQ(ReadFile(delphi_only.option_file()), kRadStudio102Options);
}

}  // namespace
}  // namespace quaystone
