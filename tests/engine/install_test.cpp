#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

constexpr const char* kCore = "ExpressCore Library";
constexpr const char* kGdiPlus = "ExpressGDI+ Library";

// Two components of the built-in catalogue, and a package of an earlier
// release that only an uninstall looks for.
constexpr const char* kSmallProfile =
    "[ExpressCore Library]\r\n"
    "RequiredPackages = dxCore, dcldxCore\r\n"
    "OutdatedPackages = dxOldCore\r\n"
    "IsBase = 1\r\n"
    "\r\n"
    "[ExpressGDI+ Library]\r\n"
    "RequiredPackages = dxGDIPlus\r\n";

const std::vector<std::pair<std::string, std::vector<std::string>>> kSmallCatalogue = {
    {kCore, {"dxCore", "dcldxCore", "dxOldCore"}}, {kGdiPlus, {"dxGDIPlus"}}};

// A RAD Studio 10.2 as it is installed with C++Builder: the sandbox's IDE
// gains the 64-bit C++ compiler, which brings the 64-bit C++Builder personality.
void AddCpp64Compiler(const Sandbox& sandbox, std::size_t ide_index) {
  CopySingleFile(sandbox.ide_roots[ide_index] + "bin/dcc32.exe",
                 sandbox.ide_roots[ide_index] + "bin/bcc64.exe", true);
}

class InstallTest : public EngineTest {};

// A small catalogue over RAD Studio 10.2 (Win64, C++Builder), RAD Studio XE2
// and Delphi 7, each with other options: every event in order, the
// registered packages, the path lists, "DXVCL" and the files built.
TEST_F(InstallTest, OneRunOverThreeIdesBuildsRegistersAndWiresTheSelection) {
  const Sandbox& machine = BuildMachine({{SandboxIde::RadStudio102, true, true, {}},
                                         {SandboxIde::RadStudioXE2, false, false, {}},
                                         {SandboxIde::Delphi7, false, false, {}}});
  AddCpp64Compiler(machine, 0);
  WriteProfile(kSmallProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  TJclBorRADToolInstallation* xe2 = Ide("RAD Studio XE2");
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.SetOptions(
      rs102, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library, dxioInstallToCppBuilder});
  installer.SetOptions(xe2, {dxioNativeLookAndFeel});  // the sources go into the search path
  std::map<const TJclBorRADToolInstallation*, std::vector<std::string>> known_before;
  for (auto* ide : {rs102, xe2, d7}) known_before[ide] = UserValues(ide, "Known Packages");
  using Key = std::tuple<const TJclBorRADToolInstallation*, IdePathList, TJclBDSPlatform>;
  std::map<Key, StoredPathList> stored_before;
  for (auto* ide : {rs102, xe2, d7}) {
    for (auto list : {IdePathList::LibrarySearch, IdePathList::LibraryBrowsing}) {
      stored_before[{ide, list, bpWin32}] = PathList(ide, list, bpWin32);
    }
  }
  for (auto list : {IdePathList::LibrarySearch, IdePathList::LibraryBrowsing, IdePathList::CppLibrary,
                    IdePathList::CppBrowsing}) {
    stored_before[{rs102, list, bpWin32}] = PathList(rs102, list, bpWin32);
    stored_before[{rs102, list, bpWin64}] = PathList(rs102, list, bpWin64);
  }
  // The list that the IDE reads: the option file's where it has one.
  auto before = [&](const Key& key) {
    const StoredPathList& stored = stored_before[key];
    return stored.option_file ? *stored.option_file : *stored.registry;
  };

  installer.Install({rs102, xe2, d7});

  Lines expected;
  for (const auto& [facts, win64] :
       {std::pair{RadStudio102Facts(), true}, std::pair{RadStudioXE2Facts(), false},
        std::pair{Delphi7Facts(), false}}) {
    Append(expected, UninstallNeverInstalledLines(facts, kSmallCatalogue, win64));
    Append(expected, CopyLines(facts, kCore));
    Append(expected, CompileLines(facts, kCore, "dxCore", bpWin32, false));
    if (win64) Append(expected, CompileLines(facts, kCore, "dxCore", bpWin64, false));
    Append(expected, CompileLines(facts, kCore, "dcldxCore", bpWin32, true));
    Append(expected, CopyLines(facts, kGdiPlus));
    Append(expected, CompileLines(facts, kGdiPlus, "dxGDIPlus", bpWin32, false));
    if (win64) Append(expected, CompileLines(facts, kGdiPlus, "dxGDIPlus", bpWin64, false));
  }
  expected.push_back("Finished!");
  EXPECT_EQ(Recorder().EngineLines(), expected);
  EXPECT_EQ(installer.State(), dxisNormal);

  // Only the design-time package is registered, with its description.
  for (auto* ide : {rs102, xe2, d7}) {
    std::vector<std::string> known = known_before[ide];
    known.push_back(ide->GetBPLOutputPath(bpWin32) + NativePath("/dcldxCore") +
                    TDxProfile::GetIDEVersionNumberStr(*ide) +
                    ".bpl=ExpressCore Library: dcldxCore design-time package");
    EXPECT_EQ(UserValues(ide, "Known Packages"), known) << ide->Name();
    EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), machine.vendor_folder) << ide->Name();
  }

  // Both stores of every list: the option file's list (the current one)
  // with the new entries, where the IDE has an option file.
  const std::string sources = VendorPath("Library/Sources");
  auto expect_list = [&](auto* ide, IdePathList list, TJclBDSPlatform platform,
                         const std::vector<std::string>& entries, const char* what) {
    const std::string text = WithEntries(before({ide, list, platform}), entries);
    // A list that gains nothing is not written: each store keeps its text.
    const StoredPathList wanted =
        entries.empty() ? stored_before[{ide, list, platform}]
                        : StoredPathList{text, AsRADStudio(*ide) ? std::optional(text) : std::nullopt};
    EXPECT_EQ(PathList(ide, list, platform), wanted)
        << ide->Name() << " " << what << " " << DxIDEPlatformNames[platform];
  };
  const std::string rs102_library = VendorPath("Library/RAD Studio 10.2");
  expect_list(rs102, IdePathList::LibrarySearch, bpWin32, {rs102_library}, "search path");
  expect_list(rs102, IdePathList::LibraryBrowsing, bpWin32, {sources}, "browsing path");
  expect_list(rs102, IdePathList::LibrarySearch, bpWin64, {rs102_library + NativePath("/Win64")},
              "search path");
  expect_list(rs102, IdePathList::LibraryBrowsing, bpWin64, {sources}, "browsing path");
  // The C++ lists too are kept per platform, in both stores.
  expect_list(rs102, IdePathList::CppLibrary, bpWin32, {rs102_library}, "C++ library path");
  expect_list(rs102, IdePathList::CppLibrary, bpWin64, {rs102_library + NativePath("/Win64")},
              "C++ library path");
  expect_list(rs102, IdePathList::CppBrowsing, bpWin32, {sources}, "C++ browsing path");
  expect_list(rs102, IdePathList::CppBrowsing, bpWin64, {sources}, "C++ browsing path");
  expect_list(xe2, IdePathList::LibrarySearch, bpWin32, {VendorPath("Library/RAD Studio XE2"), sources},
              "search path");
  expect_list(xe2, IdePathList::LibraryBrowsing, bpWin32, {}, "browsing path");
  expect_list(d7, IdePathList::LibrarySearch, bpWin32, {VendorPath("Library/Delphi 7")}, "search path");
  expect_list(d7, IdePathList::LibraryBrowsing, bpWin32, {sources}, "browsing path");

  // The binaries in the IDEs' output folders; with C++Builder the import
  // files and objects beside the .dcp, the headers beside the units.
  EXPECT_EQ(FolderEntries(rs102->GetBPLOutputPath(bpWin32)),
            (Lines{"Win64/", "dcldxCoreRS25.bpl", "dxCoreRS25.bpl", "dxGDIPlusRS25.bpl"}));
  EXPECT_EQ(FolderEntries(rs102->GetBPLOutputPath(bpWin64)), (Lines{"dxCoreRS25.bpl", "dxGDIPlusRS25.bpl"}));
  EXPECT_EQ(FolderEntries(rs102->GetDCPOutputPath(bpWin32)),
            (Lines{"Win64/", "dcldxCoreRS25.bpi", "dcldxCoreRS25.dcp", "dcldxCoreRS25.lib", "dxCore.obj",
                   "dxCoreRS25.bpi", "dxCoreRS25.dcp", "dxCoreRS25.lib", "dxCoreReg.obj", "dxGDIPlus.obj",
                   "dxGDIPlusRS25.bpi", "dxGDIPlusRS25.dcp", "dxGDIPlusRS25.lib"}));
  EXPECT_EQ(FolderEntries(rs102->GetDCPOutputPath(bpWin64)),
            (Lines{"dxCore.o", "dxCoreRS25.a", "dxCoreRS25.bpi", "dxCoreRS25.dcp", "dxGDIPlus.o",
                   "dxGDIPlusRS25.a", "dxGDIPlusRS25.bpi", "dxGDIPlusRS25.dcp"}));
  EXPECT_NE(ReadFile(rs102->GetBPLOutputPath(bpWin64) + "/dxCoreRS25.bpl").find("platform Win64"),
            std::string::npos);
  EXPECT_EQ(FolderEntries(xe2->GetBPLOutputPath(bpWin32)),
            (Lines{"dcldxCoreRS16.bpl", "dxCoreRS16.bpl", "dxGDIPlusRS16.bpl"}));
  EXPECT_EQ(FolderEntries(xe2->GetDCPOutputPath(bpWin32)),
            (Lines{"dcldxCoreRS16.dcp", "dxCoreRS16.dcp", "dxGDIPlusRS16.dcp"}));
  EXPECT_EQ(FolderEntries(d7->GetBPLOutputPath(bpWin32)),
            (Lines{"dcldxCoreD7.bpl", "dcldxCoreD7.dcp", "dxCoreD7.bpl", "dxCoreD7.dcp", "dxGDIPlusD7.bpl",
                   "dxGDIPlusD7.dcp"}));

  // The library folders: units (and headers) and the copied forms and
  // resources; the Win64 folder gets the forms of design-time units too.
  EXPECT_EQ(FolderEntries(VendorPath("Library")),
            (Lines{"Delphi 7/", "RAD Studio 10.2/", "RAD Studio XE2/", "Sources/"}));
  EXPECT_EQ(FolderEntries(rs102_library),
            (Lines{"Win64/", "dxCore.dcu", "dxCore.hpp", "dxCore.res", "dxCoreReg.dcu", "dxCoreReg.dfm",
                   "dxCoreReg.hpp", "dxGDIPlus.dcu", "dxGDIPlus.hpp", "dxGDIPlus.res"}));
  EXPECT_EQ(FolderEntries(rs102_library + "/Win64"),
            (Lines{"dxCore.dcu", "dxCore.hpp", "dxCore.res", "dxCoreReg.dfm", "dxGDIPlus.dcu",
                   "dxGDIPlus.hpp", "dxGDIPlus.res"}));
  EXPECT_EQ(FolderEntries(VendorPath("Library/Delphi 7")),
            (Lines{"dxCore.dcu", "dxCore.res", "dxCoreReg.dcu", "dxCoreReg.dfm", "dxGDIPlus.dcu",
                   "dxGDIPlus.res"}));
  EXPECT_EQ(FolderEntries(sources), (Lines{"dxCore.pas", "dxCore.res", "dxCoreReg.dfm", "dxCoreReg.pas",
                                           "dxGDIPlus.pas", "dxGDIPlus.res"}));
}

// A second install of the same selection ends in the same state: no path
// entry twice, the same registry, option file and files.
TEST_F(InstallTest, InstallingTwiceLeavesTheSameState) {
  const Sandbox& machine =
      BuildMachine({{SandboxIde::RadStudio102, true, true, {}}, {SandboxIde::Delphi7, false, false, {}}});
  AddCpp64Compiler(machine, 0);
  WriteProfile(kSmallProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.SetOptions(rs102, {dxioCompileWin64Library, dxioInstallToCppBuilder});
  installer.Install({rs102, d7});
  const auto machine_once = MachineSnapshot();
  const auto library_once = FolderSnapshot(VendorPath("Library"));
  const std::string registry_once = RegistryText();

  installer.Install({rs102, d7});

  EXPECT_EQ(SnapshotChanges(machine_once, MachineSnapshot()), Lines{});
  EXPECT_EQ(SnapshotChanges(library_once, FolderSnapshot(VendorPath("Library"))), Lines{});
  EXPECT_EQ(RegistryText(), registry_once);
  const std::string search = *PathList(rs102, IdePathList::LibrarySearch, bpWin64).option_file;
  EXPECT_EQ(search.find(NativePath("Library/Sources")), search.rfind(NativePath("Library/Sources")));
  EXPECT_NE(search.find(NativePath("Library/Sources")), std::string::npos);
}

// The output folders are the IDE's settings of each run: a run after the
// user has moved them compiles into, and registers from, the new folders,
// with one job and with several.
TEST_F(InstallTest, ARunCompilesIntoTheOutputFoldersSetWhenItStarts) {
  BuildMachine({{SandboxIde::Delphi7, false, false, {}}});
  WriteProfile(kSmallProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.Install({d7});
  for (const int jobs : {1, 2}) {
    SCOPED_TRACE(jobs);
    const std::string moved = Root() + NativePath("/moved-" + std::to_string(jobs));
    d7->ConfigData().WriteString("Library", "Package DPL Output", moved + NativePath("/Bpl"));
    d7->ConfigData().WriteString("Library", "Package DCP Output", moved + NativePath("/Dcp"));
    installer.SetJobs(jobs);
    Recorder().Clear();

    installer.Install({d7});

    EXPECT_EQ(Recorder().Count("Error."), 0u);
    EXPECT_EQ(FolderEntries(moved + NativePath("/Bpl")),
              (Lines{"dcldxCoreD7.bpl", "dxCoreD7.bpl", "dxGDIPlusD7.bpl"}));
    EXPECT_EQ(FolderEntries(moved + NativePath("/Dcp")),
              (Lines{"dcldxCoreD7.dcp", "dxCoreD7.dcp", "dxGDIPlusD7.dcp"}));
    EXPECT_EQ(UserValue(d7, "Known Packages", moved + NativePath("/Bpl/dcldxCoreD7.bpl")),
              "ExpressCore Library: dcldxCore design-time package");
  }
}

// Installing from another folder first takes out, through the old "DXVCL",
// the library folders and path entries under the old one.
TEST_F(InstallTest, InstallingFromAnotherFolderRemovesTheOldInstallation) {
  const Sandbox& machine = BuildMachine({{SandboxIde::RadStudio102, true, false, {}}});
  WriteProfile(kSmallProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  installer.Install({rs102});
  const std::string other = Root() + NativePath("/other/DevExpress VCL");
  // The copy makes the folder itself.
  std::filesystem::create_directories(ToFsPath(Root() + NativePath("/other")));
  std::filesystem::copy(ToFsPath(machine.vendor_folder), ToFsPath(other),
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(ToFsPath(other + "/Library"));

  installer.SetInstallFileDir(other);
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  installer.Install({rs102});

  EXPECT_FALSE(DirectoryExists(VendorPath("Library")));
  EXPECT_EQ(FolderEntries(other + "/Library"), (Lines{"RAD Studio 10.2/", "Sources/"}));
  EXPECT_EQ(UserValue(rs102, "Environment Variables", "DXVCL"), other);
  for (TJclBDSPlatform platform : {bpWin32, bpWin64}) {
    for (IdePathList list : {IdePathList::LibrarySearch, IdePathList::LibraryBrowsing}) {
      const StoredPathList stored = PathList(rs102, list, platform);
      EXPECT_EQ(stored.option_file->find(machine.vendor_folder + PathDelim), std::string::npos)
          << *stored.option_file;
      EXPECT_EQ(stored.registry->find(machine.vendor_folder + PathDelim), std::string::npos)
          << *stored.registry;
      // Without "Add Browsing Path" both new folders go into the search path.
      if (list == IdePathList::LibrarySearch) {
        EXPECT_NE(stored.option_file->find(other + NativePath("/Library/Sources")), std::string::npos)
            << *stored.option_file;
      }
    }
  }
}

// Packages of an optional library that the IDE lacks are passed over
// without a word; BDE packages are built for Win32 only.
TEST_F(InstallTest, PackagesOfOptionalLibrariesFollowTheIdesLibraries) {
  BuildMachine({{SandboxIde::RadStudio102,
                 true,
                 false,
                 {.ibx = false, .teechart = true, .firedac = true, .bde = true}}});
  WriteProfile(
      "[ExpressCore Library]\r\nRequiredPackages = dxCore\r\n"
      "[ExpressGDI+ Library]\r\nRequiredPackages = dxGDIPlus\r\n"
      "[XP Theme Manager]\r\nRequiredPackages = dxTheme\r\n"
      "[ExpressLibrary]\r\nRequiredPackages = cxLibrary\r\n"
      "[ExpressDataController]\r\nRequiredPackages = cxData, cxIBXAdapters, cxBDEAdapters\r\n");
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  installer.Install({rs102});

  const std::string packages = NativePath("<root>/machine/DevExpress VCL/ExpressDataController/Packages/");
  const std::string step = "step RAD Studio 10.2 | ExpressDataController | Install Package | ";
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(Recorder().Count(step + "Win32 > " + packages + "cxDataRS25.dpk"), 1u);
  EXPECT_EQ(Recorder().Count(step + "Win64 > " + packages + "cxDataRS25.dpk"), 1u);
  EXPECT_EQ(Recorder().Count(step + "Win32 > " + packages + "cxBDEAdaptersRS25.dpk"), 1u);
  EXPECT_EQ(Recorder().Count(step + "Win64 > " + packages + "cxBDEAdaptersRS25.dpk"), 0u);
  for (const std::string& line : Recorder().Lines()) {
    if (line.find("cxIBXAdapters") == std::string::npos) continue;
    // Only the uninstall at the start names it.
    EXPECT_TRUE(line.find("Unistall Package") != std::string::npos ||
                line.find("package cache") != std::string::npos ||
                line.find("registry package") != std::string::npos || line.starts_with("Deleing "))
        << line;
  }
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
}

// An optional package is built only with every component whose packages it
// requires, and after the required packages of all of them.
TEST_F(InstallTest, AnOptionalPackageFollowsTheComponentsItNeeds) {
  BuildMachine({{SandboxIde::RadStudio102, true, false, {}}});
  WriteProfile(
      "[ExpressCore Library]\r\nRequiredPackages = dxCore\r\n"
      "[XP Theme Manager]\r\nRequiredPackages = dxTheme\r\nOptionalPackages = dxThemeGDIPlusLink\r\n"
      "[ExpressGDI+ Library]\r\nRequiredPackages = dxGDIPlus\r\n");
  WriteFile(VendorPath("XP Theme Manager/Packages/dxThemeGDIPlusLinkRS25.dpk"),
            "package dxThemeGDIPlusLinkRS25;\r\n\r\n{$DESCRIPTION 'Themed GDI+'}\r\n{$RUNONLY}\r\n\r\n"
            "requires\r\n  rtl,\r\n  dxThemeRS25,\r\n  dxGDIPlusRS25;\r\n\r\n"
            "contains\r\n  dxThemeGDIPlusLink;\r\n\r\nend.\r\n");
  WriteFile(VendorPath("XP Theme Manager/Sources/dxThemeGDIPlusLink.pas"),
            "unit dxThemeGDIPlusLink;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  const std::string link =
      NativePath("<root>/machine/DevExpress VCL/XP Theme Manager/Packages/dxThemeGDIPlusLinkRS25.dpk");
  const std::string step = "step RAD Studio 10.2 | XP Theme Manager | Install Package | ";

  SelectOnly(rs102, {"ExpressCore Library", "XP Theme Manager"});
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  installer.Install({rs102});
  EXPECT_EQ(Recorder().Count(step + "Win32 > " + link), 0u);
  EXPECT_EQ(Recorder().Count(step + "Win64 > " + link), 0u);
  EXPECT_EQ(Recorder().Count("Error."), 0u);

  SelectOnly(rs102, {"ExpressCore Library", "XP Theme Manager", "ExpressGDI+ Library"});
  Recorder().Clear();
  installer.Install({rs102});
  const Lines lines = Recorder().EngineLines();
  const auto win32 = std::find(lines.begin(), lines.end(), step + "Win32 > " + link);
  ASSERT_NE(win32, lines.end());
  EXPECT_EQ(win32[3], step + "Win64 > " + link);
  // The second pass: after the required package of the component behind it.
  const auto gdi_plus = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("dxGDIPlusRS25.dpk") != line.npos;
  });
  EXPECT_LT(gdi_plus, win32);
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_TRUE(FileExists(rs102->GetBPLOutputPath(bpWin64) + "/dxThemeGDIPlusLinkRS25.bpl"));
}

}  // namespace
}  // namespace quaystone::testing
