#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "engine_fixture.h"
#include "platform/file_io.h"

namespace quaystone::testing {
namespace {

constexpr const char* kCore = "ExpressCore Library";
constexpr const char* kGdiPlus = "ExpressGDI+ Library";

const std::vector<std::pair<std::string, std::vector<std::string>>> kSmallCatalogue = {
    {kCore, {"dxCore", "dcldxCore"}}, {kGdiPlus, {"dxGDIPlus"}}};

const TDxInstallOptions kAllOptions = {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library,
                                       dxioInstallToCppBuilder};

Lines DeletingLines(const std::string& ide, const std::string& library, bool sources) {
  Lines lines = {"step " + ide + " | - | Deleting | Installation Files", "Deleting Directory: " + library};
  if (sources)
    lines.push_back(NativePath("Deleting Directory: <root>/machine/DevExpress VCL/Library/Sources"));
  return lines;
}

class UninstallTest : public EngineTest {};

// Whatever the install added goes, and the machine is as it was, byte for
// byte: registry, option files and every file outside the library folders.
TEST_F(UninstallTest, InstallThenUninstallLeavesTheMachineAsItWas) {
  const Sandbox& machine =
      BuildMachine({{SandboxIde::RadStudio102, true, true, {}}, {SandboxIde::Delphi7, false, false, {}}});
  CopySingleFile(machine.ide_roots[0] + "bin/dcc32.exe", machine.ide_roots[0] + "bin/bcc64.exe", true);
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.SetOptions(rs102, kAllOptions);
  // The IDE writes every list it changes to both of its stores; start from
  // a machine on which they agree, as the IDE leaves them.
  AlignRegistryWithOptionFile(rs102);
  const auto before = MachineSnapshot();
  const std::string registry_before = RegistryText();

  installer.Install({rs102, d7});
  ASSERT_NE(RegistryText(), registry_before);
  Recorder().Clear();
  installer.Uninstall({rs102, d7});

  // The C++ object files that the compiler writes per unit into the DCP
  // folder go with the package that contains the unit.
  EXPECT_EQ(SnapshotChanges(before, MachineSnapshot()), Lines{});
  EXPECT_EQ(RegistryText(), registry_before);
  EXPECT_FALSE(DirectoryExists(VendorPath("Library")));
  EXPECT_TRUE(DirectoryExists(VendorPath("ExpressCore Library/Sources")));

  Lines expected;
  for (const auto& [facts, win64] :
       {std::pair{RadStudio102Facts(), true}, std::pair{Delphi7Facts(), false}}) {
    for (const auto& [component, packages] : kSmallCatalogue) {
      for (const std::string& package : packages) {
        const bool design = package.starts_with("dcl");
        // Only the C++Builder compiles (10.2's) wrote object files; design
        // packages are not built for Win64.
        const Lines units = win64 ? Lines{design ? "dxCoreReg" : package} : Lines{};
        Append(expected, UninstallPackageLines(facts, component, package, bpWin32, design, units));
        if (win64)
          Append(expected,
                 UninstallPackageLines(facts, component, package, bpWin64, false, design ? Lines{} : units));
      }
    }
    // The second IDE's folder keeps the sources for it; the last one takes them.
    const bool last = facts.name == "Delphi 7";
    Append(expected, DeletingLines(facts.name,
                                   NativePath("<root>/machine/DevExpress VCL/Library/") + facts.name, last));
  }
  expected.push_back("Finished!");
  EXPECT_EQ(Recorder().EngineLines(), expected);
}

// Packages with a library suffix, quoted and AUTO: the uninstall takes out
// the suffixed binaries that the install registered, and the machine is as
// it was.
TEST_F(UninstallTest, PackagesWithALibrarySuffixGoWithTheUninstall) {
  const Sandbox& machine = BuildMachine({{SandboxIde::RadStudio102, true, true, {}}});
  CopySingleFile(machine.ide_roots[0] + "bin/dcc32.exe", machine.ide_roots[0] + "bin/bcc64.exe", true);
  WriteProfile(kCoreAndGdiPlusProfile);
  for (const auto& [file, directive] : {std::pair{"dxCoreRS25.dpk", "{$LIBSUFFIX AUTO}"},
                                        std::pair{"dcldxCoreRS25.dpk", "{$LIBSUFFIX '16'}"}}) {
    const std::string dpk = VendorPath(std::string("ExpressCore Library/Packages/") + file);
    std::string text = ReadFile(dpk);
    text.insert(text.find("{$IMPLICITBUILD"), std::string(directive) + "\r\n");
    WriteFile(dpk, text);
  }
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  const std::string option_file = AsRADStudio(*rs102)->EnvOptionsFileName();
  AlignRegistryWithOptionFile(rs102);
  const std::string options = ReadFile(option_file);
  installer.SetOptions(rs102, kAllOptions);
  const auto before = MachineSnapshot();
  const std::string registry_before = RegistryText();

  installer.Install({rs102});
  const std::string bpl = IncludeTrailingPathDelimiter(rs102->GetBPLOutputPath(bpWin32));
  ASSERT_TRUE(UserValue(rs102, "Known Packages", bpl + "dcldxCoreRS2516.bpl").has_value());
  ASSERT_TRUE(FileExists(bpl + "dxCoreRS25250.bpl"));
  ASSERT_NE(ReadFile(option_file), options);
  installer.Uninstall({rs102});

  EXPECT_EQ(UserValue(rs102, "Known Packages", bpl + "dcldxCoreRS2516.bpl"), std::nullopt);
  EXPECT_EQ(SnapshotChanges(before, MachineSnapshot()), Lines{});
  EXPECT_EQ(ReadFile(option_file), options);
  EXPECT_EQ(RegistryText(), registry_before);
}

// An IDE that had no C++ path lists, in its option file or the registry:
// the lists that the install added go again with the uninstall.
TEST_F(UninstallTest, CppPathListsThatTheInstallAddedGoWithTheUninstall) {
  const Sandbox& machine = BuildMachine({{SandboxIde::RadStudio102, true, true, {}}});
  CopySingleFile(machine.ide_roots[0] + "bin/dcc32.exe", machine.ide_roots[0] + "bin/bcc64.exe", true);
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  const std::string option_file = AsRADStudio(*rs102)->EnvOptionsFileName();
  std::string options = ReadFile(option_file);
  for (const char* element : {"CBuilderLibraryPath", "CBuilderBrowsingPath"}) {
    for (std::size_t at; (at = options.find(std::string("<") + element + ">")) != std::string::npos;) {
      const std::size_t line_start = options.rfind('\n', at) + 1;
      options.erase(line_start, options.find('\n', at) + 1 - line_start);
    }
  }
  WriteFile(option_file, options);
  for (const char* platform : {"Win32", "Win64"}) {
    for (const char* name : {"LibraryPath", "BrowsingPath"})
      DeleteUserValue(rs102, std::string("C++\\Paths\\") + platform, name);
  }
  installer.SetOptions(rs102, kAllOptions);
  AlignRegistryWithOptionFile(rs102);
  const auto before = MachineSnapshot();

  installer.Install({rs102});
  ASSERT_TRUE(PathList(rs102, IdePathList::CppLibrary, bpWin32).option_file.has_value());
  installer.Uninstall({rs102});

  EXPECT_EQ(SnapshotChanges(before, MachineSnapshot()), Lines{});
  EXPECT_EQ(ReadFile(option_file), options);
}

// An object file beside the .dcp files is found by the file system's rule
// for names, also when the folder holds no other: one whose extension is in
// capitals goes where names ignore letter case (Windows), and stays where
// they do not.
TEST_F(UninstallTest, ObjectFilesAreFoundAsTheFileSystemComparesNames) {
  const Sandbox& machine = BuildMachine({{SandboxIde::RadStudio102, true, true, {}}});
  CopySingleFile(machine.ide_roots[0] + "bin/dcc32.exe", machine.ide_roots[0] + "bin/bcc64.exe", true);
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, kAllOptions);
  installer.Install({rs102});
  std::vector<std::string> renamed;
  for (const auto& [platform, extension] : {std::pair{bpWin32, ".obj"}, std::pair{bpWin64, ".o"}}) {
    const std::string folder = IncludeTrailingPathDelimiter(rs102->GetDCPOutputPath(platform));
    for (const std::string& name : FolderEntries(folder)) {
      if (!name.ends_with(extension)) continue;
      const std::string capitals = folder + ChangeFileExt(name, UpperCase(extension));
      std::filesystem::rename(ToFsPath(folder + name), ToFsPath(capitals));
      renamed.push_back(capitals);
    }
  }
  ASSERT_EQ(renamed.size(), 5u);  // dxCore, dxCoreReg and dxGDIPlus for Win32; dxCore, dxGDIPlus for Win64
  Recorder().Clear();

  installer.Uninstall({rs102});

  const std::size_t deleting = static_cast<std::size_t>(
      std::count_if(Recorder().Lines().begin(), Recorder().Lines().end(),
                    [](const std::string& line) { return line.starts_with("Deleting Object File: "); }));
  EXPECT_EQ(deleting, kFileNamesIgnoreCase ? renamed.size() : 0u);
  for (const std::string& file : renamed) EXPECT_EQ(FileExists(file), !kFileNamesIgnoreCase) << file;
}

// Installed from one folder, the IDEs are uninstalled one run each: the
// first keeps the shared sources for the second, which takes them and the
// emptied library root.
TEST_F(UninstallTest, TwoIdesSharingTheSourcesFolderAreUninstalledOneAfterTheOther) {
  BuildMachine({{SandboxIde::RadStudioXE2, false, false, {}}, {SandboxIde::Delphi7, false, false, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* xe2 = Ide("RAD Studio XE2");
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.Install({xe2, d7});
  ASSERT_EQ(FolderEntries(VendorPath("Library")), (Lines{"Delphi 7/", "RAD Studio XE2/", "Sources/"}));

  Recorder().Clear();
  installer.Uninstall({xe2});
  EXPECT_EQ(FolderEntries(VendorPath("Library")), (Lines{"Delphi 7/", "Sources/"}));
  EXPECT_EQ(Recorder().Count(NativePath("Deleting Directory: <root>/machine/DevExpress VCL/Library/Sources")),
            0u);
  EXPECT_EQ(UserValue(xe2, "Environment Variables", "DXVCL"), std::nullopt);
  EXPECT_EQ(UserValue(d7, "Environment Variables", "DXVCL"), Machine().vendor_folder);
  EXPECT_EQ(PathList(xe2, IdePathList::LibraryBrowsing, bpWin32).option_file->find("Library"),
            std::string::npos);

  Recorder().Clear();
  installer.Uninstall({d7});
  EXPECT_FALSE(DirectoryExists(VendorPath("Library")));
  EXPECT_EQ(Recorder().Count(NativePath("Deleting Directory: <root>/machine/DevExpress VCL/Library/Sources")),
            1u);
  EXPECT_EQ(PathList(d7, IdePathList::LibraryBrowsing, bpWin32).registry->find("Library"), std::string::npos);
  EXPECT_EQ(PathList(d7, IdePathList::LibrarySearch, bpWin32).registry->find("Library"), std::string::npos);

  // Any other entry in the library root keeps the sources and the root.
  installer.Install({d7});
  WriteFile(VendorPath("Library/notes.txt"), "mine");
  installer.Uninstall({d7});
  EXPECT_EQ(FolderEntries(VendorPath("Library")), (Lines{"Sources/", "notes.txt"}));
}

// No "DXVCL": every catalogue package is still taken out, for each
// platform the IDE builds for, and nothing else is touched.
TEST_F(UninstallTest, AnIdeThatWasNeverInstalledGoesThroughEveryPackageOnly) {
  BuildMachine({{SandboxIde::RadStudio102, true, true, {}}, {SandboxIde::RadStudioXE2, false, false, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  const auto before = MachineSnapshot();

  installer.Uninstall({Ide("RAD Studio 10.2"), Ide("RAD Studio XE2")});

  Lines expected = UninstallNeverInstalledLines(RadStudio102Facts(), kSmallCatalogue, true);
  Append(expected, UninstallNeverInstalledLines(RadStudioXE2Facts(), kSmallCatalogue, false));
  expected.push_back("Finished!");
  EXPECT_EQ(Recorder().EngineLines(), expected);
  EXPECT_EQ(SnapshotChanges(before, MachineSnapshot()), Lines{});
  EXPECT_EQ(installer.State(), dxisNormal);
}

// The folder that "DXVCL" names is gone: both folder texts still come, the
// path entries and the variable go, and nothing else on disk is touched.
TEST_F(UninstallTest, DxvclNamingAFolderThatNoLongerExists) {
  BuildMachine({{SandboxIde::Delphi7, false, false, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  const StoredPathList search_before = PathList(d7, IdePathList::LibrarySearch, bpWin32);
  const StoredPathList browsing_before = PathList(d7, IdePathList::LibraryBrowsing, bpWin32);
  installer.Install({d7});
  const std::string moved = Root() + "/moved";
  std::filesystem::rename(ToFsPath(Machine().vendor_folder), ToFsPath(moved));

  Recorder().Clear();
  installer.Uninstall({d7});

  const Lines lines = Recorder().EngineLines();
  const Lines tail(lines.end() - 4, lines.end());
  EXPECT_EQ(tail, (Lines{"step Delphi 7 | - | Deleting | Installation Files",
                         NativePath("Deleting Directory: <root>/machine/DevExpress VCL/Library/Delphi 7"),
                         NativePath("Deleting Directory: <root>/machine/DevExpress VCL/Library/Sources"),
                         "Finished!"}));
  EXPECT_EQ(PathList(d7, IdePathList::LibrarySearch, bpWin32), search_before);
  EXPECT_EQ(PathList(d7, IdePathList::LibraryBrowsing, bpWin32), browsing_before);
  EXPECT_EQ(UserValue(d7, "Environment Variables", "DXVCL"), std::nullopt);
  EXPECT_EQ(FolderEntries(moved + "/Library"), (Lines{"Delphi 7/", "Sources/"}));
}

TEST_F(UninstallTest, AnEmptyIdeArrayOnlyFinishes) {
  BuildMachine({{SandboxIde::Delphi7, false, false, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  installer.Uninstall({});
  installer.Install({});
  EXPECT_EQ(Recorder().Lines(), (Lines{"Finished!", "Finished!"}));
  EXPECT_EQ(installer.State(), dxisNormal);
}

// RAD Studio XE2 has the 64-bit Delphi compiler but builds C++ for Win32
// only: the C++ paths are set and cleaned for Win32 alone, and both runs
// complete.
TEST_F(UninstallTest, AnIdeWithoutTheWin64CppBuilderPersonalityInstallsAndUninstalls) {
  BuildMachine({{SandboxIde::RadStudioXE2, true, true, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* xe2 = Ide("RAD Studio XE2");
  installer.SetOptions(xe2, kAllOptions);
  ASSERT_EQ(installer.GetOptions(xe2), kAllOptions);
  AlignRegistryWithOptionFile(xe2);
  const auto before = MachineSnapshot();
  const StoredPathList cpp_library = PathList(xe2, IdePathList::CppLibrary, bpWin32);
  const StoredPathList cpp_browsing = PathList(xe2, IdePathList::CppBrowsing, bpWin32);
  const StoredPathList cpp_library64 = PathList(xe2, IdePathList::CppLibrary, bpWin64);

  installer.Install({xe2});
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  const std::string library = VendorPath("Library/RAD Studio XE2");
  const std::string sources = VendorPath("Library/Sources");
  const std::string library_text = WithEntries(*cpp_library.option_file, {library});
  const std::string browsing_text = WithEntries(*cpp_browsing.option_file, {sources});
  EXPECT_EQ(PathList(xe2, IdePathList::CppLibrary, bpWin32), (StoredPathList{library_text, library_text}));
  EXPECT_EQ(PathList(xe2, IdePathList::CppBrowsing, bpWin32), (StoredPathList{browsing_text, browsing_text}));
  EXPECT_EQ(PathList(xe2, IdePathList::CppLibrary, bpWin64).option_file, cpp_library64.option_file);
  EXPECT_EQ(FolderEntries(xe2->GetBPLOutputPath(bpWin64)), (Lines{"dxCoreRS16.bpl", "dxGDIPlusRS16.bpl"}));

  installer.Uninstall({xe2});
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  EXPECT_EQ(UserValue(xe2, "Environment Variables", "DXVCL"), std::nullopt);
  EXPECT_EQ(SnapshotChanges(before, MachineSnapshot()), Lines{});
}

// A setting that cannot be written ends the run with the store's error, and
// nothing that the setting still refers to is deleted after it: not the
// files of a package that stays registered, not a library folder that stays
// on the search path; "DXVCL" stays, so that a next uninstall finishes.
TEST_F(UninstallTest, ASettingThatCannotBeWrittenEndsTheRunBeforeAnythingItNamesIsDeleted) {
  BuildMachine({{SandboxIde::Delphi7, false, false, {}}});
  WriteProfile(kCoreAndGdiPlusProfile);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* d7 = Ide("Delphi 7");
  installer.Install({d7});
  const std::string design_bpl =
      IncludeTrailingPathDelimiter(d7->GetBPLOutputPath(bpWin32)) + "dcldxCoreD7.bpl";
  const std::string library = VendorPath("Library/Delphi 7");
  ASSERT_TRUE(FileExists(design_bpl));

  struct Case {
    const char* name;
    std::size_t failing_after;  // the write after this many "Deleing DCP Files" lines fails
    bool registry_write;        // the registry file's write fails, else the first write of the run's journal
    bool design_kept;           // dcldxCore is still registered, and its files are there
  };
  // In this order: the first cases leave the machine as the install left it.
  const Case cases[] = {
      {"the journal of the changes to the first registered package", 0, false, true},
      {"the first registered package (dcldxCore; dxCore is run-time, never registered)", 0, true, true},
      {"the first path removal, after the last of the 3 packages", 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder().Clear();
    std::size_t dcp_lines = 0;
    const std::string failing_file = c.registry_write ? Machine().registry_file : std::string();
    if (c.failing_after == 0) FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget, failing_file);
    Recorder().on_state_text = [&](const std::string& text) {
      if (text.starts_with("Deleing DCP Files: ") && ++dcp_lines == c.failing_after)
        FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget, failing_file);
    };
    try {
      installer.Uninstall({d7});
      ADD_FAILURE() << "the uninstall ended without an error";
    } catch (const Error& error) {
      const std::string named =
          c.registry_write ? Machine().registry_file : Machine().registry_file + ".journal";
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
    Recorder().on_state_text = nullptr;
    FailNextAtomicWriteAt(AtomicWriteStep::None);

    EXPECT_EQ(UserValue(d7, "Known Packages", design_bpl).has_value(), c.design_kept);
    EXPECT_EQ(FileExists(design_bpl), c.design_kept);
    const Lines& lines = Recorder().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return line.starts_with("Deleing BPL Files: ") &&
                                     line.ends_with(NativePath("/dcldxCoreD7.*"));
                            }),
              c.design_kept ? 0 : 1);
    EXPECT_TRUE(DirectoryExists(library));
    EXPECT_NE(PathList(d7, IdePathList::LibrarySearch, bpWin32).registry->find(library), std::string::npos);
    EXPECT_EQ(UserValue(d7, "Environment Variables", "DXVCL"), Machine().vendor_folder);
    EXPECT_EQ(installer.State(), dxisNormal);
  }
}

}  // namespace
}  // namespace quaystone::testing
