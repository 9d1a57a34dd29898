/*
 * Builds sandbox machines on disk and reads them back through IDE detection, the package catalogue
 * and the package files, to check that the files and registry entries written suit the code that
 * reads them. A typical test takes Options(), alters it, passes it to Build and then queries ides_
 * and the returned sandbox; the test for rejected options calls BuildSandbox directly. The
 * known-folder overrides are state outside the fixture: SetUp and Build set them and TearDown
 * lifts them. The last test goes further and compiles two packages with the compiler simulator.
 */
#include "sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "catalogue/dx_package.h"
#include "catalogue/dx_profile.h"
#include "ide/dx_ide.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/temp_dir.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Gives one delimiter between the parts whether or not the folder already ends in one, so an entry
// of ide_roots, which does, can be passed as it is.
std::string Join(const std::string& folder, const std::string& name) {
  return IncludeTrailingPathDelimiter(folder) + name;
}

// A sandbox in a fresh folder, with the application-data, executable and
// temporary folders pointed into it for the life of the fixture.
class SandboxTest : public ::testing::Test {
 protected:
  // ApplicationData is left to Build, because its folder is known only once a sandbox has been
  // built.
  void SetUp() override {
    OverrideKnownFolder(KnownFolder::Executable, dir_ / "exe");
    OverrideKnownFolder(KnownFolder::Temporary, dir_ / "tmp");
    WriteFile(dir_ / "exe/quaystone.exe", "");
    WriteFile(dir_ / "tmp/.keep", "");
  }
  void TearDown() override {
    // An override would otherwise outlast the fixture and point later tests of the same process at
    // this test's folder. Passing no value lifts it.
    for (KnownFolder folder :
         {KnownFolder::ApplicationData, KnownFolder::Executable, KnownFolder::Temporary}) {
      OverrideKnownFolder(folder, std::nullopt);
    }
  }

  SandboxOptions Options() {
    SandboxOptions options;
    options.root = dir_ / "machine";
    // The default compiler is kept only if its file exists. The compile test relies on this: a
    // path other than DefaultSandboxCompiler() tells it that there is no simulator to run.
    if (!FileExists(options.compiler)) {
      // Until the compiler simulator is built, detection only needs files.
      options.compiler = dir_ / "placeholder-compiler";
      WriteFile(options.compiler, "");
    }
    return options;
  }

  // Can be called more than once in a test. The result refers to the member sandbox_, so the next
  // call overwrites what an earlier reference shows.
  const Sandbox& Build(const SandboxOptions& options) {
    // The old IDE list was made from *registry_, which is replaced below, so it has to go first.
    ides_.reset();
    sandbox_ = BuildSandbox(options);
    // Must come before the IDE list is made, so that anything detection looks up under application
    // data is found in this sandbox and not in an earlier one or on the real machine.
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
    registry_ = OpenRegistryFile(sandbox_.registry_file);
    ides_ = std::make_unique<TDxIDEs>(*registry_);
    return sandbox_;
  }

  TempDir dir_;
  Sandbox sandbox_;
  std::unique_ptr<Registry> registry_;
  // Declared after registry_ and so destroyed before it; the list is constructed from a reference
  // to that registry. For the same reason dir_ stands first and goes last.
  std::unique_ptr<TDxIDEs> ides_;
};

TEST_F(SandboxTest, DetectsTheThreeIdesWithTheirNamesTagsAndTools) {
  const Sandbox& sandbox = Build(Options());

  struct Expected {
    const char* name;
    const char* tag;
    bool rad_studio;
    bool win64;
    bool cpp_builder;
    const char* lib;  // the IDE's own run-time library folder below its root
  };
  // The rows stand in the order in which TDxIDEs lists the installations. The same index is used
  // for ide_roots, so the sandbox has to report its roots in that order too.
  const std::vector<Expected> expected = {
      {"Delphi 7", "d7", false, false, false, "Lib"},
      {"RAD Studio XE2", "d16", true, false, false, "lib/win32/release"},
      {"RAD Studio 10.2", "d25", true, true, true, "lib/win32/release"},
  };
  ASSERT_EQ(ides_->Count(), 3);
  ASSERT_EQ(sandbox.ide_roots.size(), 3u);
  for (int i = 0; i < ides_->Count(); ++i) {
    TJclBorRADToolInstallation& ide = *ides_->Installations(i);
    const Expected& want = expected[static_cast<std::size_t>(i)];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(ide.Name(), want.name);
    EXPECT_EQ(ide.IDEVersionNumberStr(), want.tag);
    EXPECT_EQ(IsRADStudio(ide), want.rad_studio);
    EXPECT_EQ(IDESupportsWin64(ide), want.win64);
    EXPECT_EQ(IDESupportsCppBuilder(ide), want.cpp_builder);
    EXPECT_TRUE(ide.CommandLineTools().Contains(clDcc32));
    // Compared with the flag instead of expected true, so a C++ compiler found in Delphi 7 or XE2
    // is a failure as well.
    EXPECT_EQ(ide.CommandLineTools().Contains(clBcc32), want.cpp_builder);
    // The 64-bit C++ compiler, and so the 64-bit C++Builder personality, on 10.2 only.
    EXPECT_EQ(ide.Personalities().Contains(bpBCBuilder64), want.cpp_builder && want.win64);
    EXPECT_EQ(ide.RootDir(), sandbox.ide_roots[static_cast<std::size_t>(i)]);
    // The checks below append folder names straight to RootDir(), which works only with this
    // trailing delimiter.
    EXPECT_EQ(ide.RootDir().back(), PathDelim);
    EXPECT_TRUE(FileExists(ide.IdeExeFileName()));
    std::string lib = want.lib;
    // The table writes folders with forward slashes; the file checks need the platform's own
    // delimiter.
    std::replace(lib.begin(), lib.end(), '/', PathDelim);
    EXPECT_TRUE(FileExists(ide.RootDir() + lib + PathDelim + "rtl.dcp"));
    EXPECT_TRUE(FileExists(ide.RootDir() + lib + PathDelim + "designide.dcp"));
    EXPECT_EQ(DirectoryExists(ide.RootDir() + "lib" + PathDelim + "win64" + PathDelim + "release"),
              want.win64);
    if (want.rad_studio) {
      // rsvars.bat points the IDE's common folder into the sandbox.
      const std::string common = ide.Variables(bpWin32).Value("BDSCOMMONDIR");
      // A search from the end that may start no later than position 0 is a prefix test: it gives 0
      // if the path begins with the sandbox root and npos otherwise.
      EXPECT_EQ(common.rfind(sandbox.root, 0), 0u) << common;
      EXPECT_TRUE(DirectoryExists(common));
    }
  }
}

// Which optional libraries the installer finds in an IDE's registered
// packages: the design packages dclib, dcltee (any case), dclFireDAC, dclbde.
std::string LibrariesInKnownPackages(TJclBorRADToolInstallation& ide) {
  // The leading delimiter ties a match to the start of a name in the path, so a file called
  // mydclib70.bpl would not count as dclib.
  const std::string d(1, PathDelim);
  std::string found;
  const RegisteredPackages& packages = ide.IdePackages();
  for (int i = 0; i < packages.Count(); ++i) {
    const std::string& file = packages.PackageFileNames(i);
    // Words are added in package order and once for each matching package. The caller's comparison
    // therefore also catches a wrong order or a package registered twice.
    if (file.find(d + "dclib") != std::string::npos) found += "IBX ";
    if (LowerCase(file).find(d + "dcltee") != std::string::npos) found += "TeeChart ";
    if (file.find(d + "dclFireDAC") != std::string::npos) found += "FireDAC ";
    if (file.find(d + "dclbde") != std::string::npos) found += "BDE ";
  }
  return found;
}

TEST_F(SandboxTest, RegistersTheOptionalLibrariesOnlyWhereConfigured) {
  SandboxOptions options = Options();
  // Only TeeChart is switched off here. Delphi 7 keeps its other defaults, which have no FireDAC,
  // hence the expected "BDE IBX ". The third IDE is left as it comes and has all four libraries.
  options.ides[0].libraries.teechart = false;
  options.ides[1].libraries = {.ibx = false, .teechart = true, .firedac = true, .bde = false};
  options.vendor_tree = false;
  const Sandbox& sandbox = Build(options);
  EXPECT_TRUE(sandbox.vendor_folder.empty());

  // The words follow the package names sorted without regard to case: dclbde, dclFireDAC, dclib,
  // dcltee. A case-sensitive sort would put dclFireDAC before dclbde and break the third string.
  const std::vector<std::string> expected = {"BDE IBX ", "FireDAC TeeChart ", "BDE FireDAC IBX TeeChart "};
  const std::vector<std::string> runtime_folders = {"Lib", "lib/win32/release", "lib/win32/release"};
  ASSERT_EQ(ides_->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    TJclBorRADToolInstallation& ide = *ides_->Installations(i);
    SCOPED_TRACE(ide.Name());
    // Known packages are sorted by name; the IDE's own ones come with the
    // root folder's variable expanded.
    EXPECT_EQ(LibrariesInKnownPackages(ide), expected[static_cast<std::size_t>(i)]);
    const RegisteredPackages& packages = ide.IdePackages();
    ASSERT_GT(packages.Count(), 0);
    for (int p = 0; p < packages.Count(); ++p) {
      EXPECT_EQ(packages.PackageFileNames(p).rfind(ide.RootDir(), 0), 0u) << packages.PackageFileNames(p);
    }
    std::string lib = runtime_folders[static_cast<std::size_t>(i)];
    std::replace(lib.begin(), lib.end(), '/', PathDelim);
    const SandboxLibraries& libraries = options.ides[static_cast<std::size_t>(i)].libraries;
    // The run-time side has to agree with the registered design packages: each library's .dcp file
    // exists exactly where its flag is set, so a file left in a switched-off library fails too.
    const std::map<std::string, bool> dcp_files = {{"ibxpress", libraries.ibx},
                                                   {"Tee", libraries.teechart},
                                                   {"FireDAC", libraries.firedac},
                                                   {"bdertl", libraries.bde}};
    for (const auto& [name, present] : dcp_files) {
      EXPECT_EQ(FileExists(ide.RootDir() + lib + PathDelim + name + ".dcp"), present) << name;
    }
  }
}

TEST_F(SandboxTest, OutputFoldersComeFromTheIdeSettingsAndLieInTheSandbox) {
  const Sandbox& sandbox = Build(Options());
  const std::string documents = sandbox.root + "/Users/Public/Documents/";
  struct Case {
    int ide;
    TJclBDSPlatform platform;
    std::string bpl;
    std::string dcp;
  };
  // Entries of ide_roots end in a delimiter, so the relative part follows directly, while
  // documents gets its slashes written out. Delphi 7 uses one folder for both kinds of output.
  const std::vector<Case> cases = {
      {0, bpWin32, sandbox.ide_roots[0] + "Projects/Bpl", sandbox.ide_roots[0] + "Projects/Bpl"},
      {1, bpWin32, documents + "RAD Studio/9.0/Bpl", documents + "RAD Studio/9.0/Dcp"},
      // CBuilderBPLOutputPath names the folder for Win32; for Win64 it is
      // empty and DelphiDLLOutputPath takes over.
      {2, bpWin32, documents + "Embarcadero/Studio/19.0/Bpl", documents + "Embarcadero/Studio/19.0/Dcp"},
      {2, bpWin64, documents + "Embarcadero/Studio/19.0/Bpl/Win64",
       documents + "Embarcadero/Studio/19.0/Dcp/Win64"},
  };
  for (const Case& c : cases) {
    const TJclBorRADToolInstallation& ide = *ides_->Installations(c.ide);
    SCOPED_TRACE(ide.Name() + " " + DxIDEPlatformNames[c.platform]);
    std::string bpl = c.bpl, dcp = c.dcp;
    // Brings both sides to the platform's delimiter, since the expected paths mix root folders
    // from the sandbox with parts written with forward slashes.
    std::replace(bpl.begin(), bpl.end(), '/', PathDelim);
    std::replace(dcp.begin(), dcp.end(), '/', PathDelim);
    // The trailing delimiter is dropped before comparing, so it does not matter whether the IDE
    // setting ends in one.
    EXPECT_EQ(ExcludeTrailingPathDelimiter(ide.GetBPLOutputPath(c.platform)), bpl);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(ide.GetDCPOutputPath(c.platform)), dcp);
  }
  // Starts at 1 because the cast below is valid only for a TJclBDSInstallation, and entry 0 is
  // Delphi 7.
  for (int i = 1; i < 3; ++i) {
    // The IDE's own form: a UTF-8 byte-order mark, no XML declaration, CR LF.
    const std::string text =
        ReadFile(static_cast<TJclBDSInstallation&>(*ides_->Installations(i)).EnvOptionsFileName());
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    // The first LF has to come right after a CR. A text without any line break fails as well: the
    // left side is then npos and the right side npos + 1, which wraps to 0.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  }
}

// RAD Studio 2006 keeps its settings in the registry alone and its package
// outputs below the projects folder in the user's documents.
TEST_F(SandboxTest, RadStudio2006KeepsItsOutputsInTheProjectsFolder) {
  SandboxOptions options = Options();
  // Replaces the whole default list, so this IDE is the only one detected and has index 0 in both
  // ides_ and ide_roots.
  options.ides = {DefaultSandboxIde(SandboxIde::RadStudio2006)};
  const Sandbox& sandbox = Build(options);
  ASSERT_EQ(ides_->Count(), 1);
  const TJclBorRADToolInstallation& ide = *ides_->Installations(0);
  EXPECT_EQ(ide.Name(), "Borland Developer Studio 2006");
  EXPECT_EQ(ide.IDEVersionNumberStr(), "d10");
  EXPECT_FALSE(IDESupportsWin64(ide));
  const std::string projects = Join(sandbox.documents_folder, "Borland Studio Projects");
  EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), Join(projects, "Bpl"));
  EXPECT_EQ(ide.GetDCPOutputPath(bpWin32), Join(projects, "Bpl"));
  // With neither the options file nor rsvars.bat present, the output folders checked above cannot
  // have come from them.
  EXPECT_FALSE(FileExists(static_cast<const TJclBDSInstallation&>(ide).EnvOptionsFileName()));
  EXPECT_FALSE(FileExists(Join(sandbox.ide_roots[0] + "bin", "rsvars.bat")));
  // The library folder lies directly below the root here, without the win32/release part that XE2
  // and 10.2 have.
  EXPECT_TRUE(FileExists(Join(sandbox.ide_roots[0] + "lib", "rtl.dcp")));
}

// The package order of an install: every component's required packages in
// catalogue order, then the optional ones.
std::vector<std::pair<std::string, std::string>> BuildOrder(const TDxProfile& profile) {
  std::vector<std::pair<std::string, std::string>> order;  // component, base name
  // The required packages of all components come before the first optional one, so an optional
  // package can build on a required package of a component that stands later in the catalogue.
  for (bool required : {true, false}) {
    for (const auto& component : profile.Components()) {
      for (const std::string& base :
           required ? component->RequiredPackages() : component->OptionalPackages()) {
        order.emplace_back(component->ComponentName(), base);
      }
    }
  }
  return order;
}

// The unit of the package's contains clause.
std::string ContainedUnit(const std::string& package_file) {
  const std::string text = ReadFile(package_file);
  const std::size_t contains = text.find("\r\ncontains\r\n");
  // An empty result makes the caller look for a file named just ".pas", so a package without the
  // clause fails there.
  if (contains == std::string::npos) return {};
  // The search text is 12 characters long: 2 for the first line break, 8 for the word and 2 for
  // the second line break. The unit's line starts right after it.
  const std::size_t start = contains + 12;
  // Reads up to the next line break, or to the end of the text if there is none, then drops the
  // first semicolon and the blanks: "  dxCore;" becomes "dxCore". Only the first line of the
  // clause is read.
  return Trim(ReplaceFirst(text.substr(start, text.find("\r\n", start) - start), ";", ""));
}

TEST_F(SandboxTest, VendorTreeHoldsEveryPackageForEveryIdeInBuildOrder) {
  const Sandbox& sandbox = Build(Options());
  const TDxProfile profile;
  // The profile supplies the expected packages and their order, so it has to be the standard
  // catalogue before anything is compared with it.
  ASSERT_FALSE(profile.IsCustomProfile());
  const auto order = BuildOrder(profile);
  const std::map<TDxPackageCategory, std::string> library_packages = {
      {dxpcIBX, "ibxpress"}, {dxpcTeeChart, "Tee"}, {dxpcFireDAC, "FireDAC"}, {dxpcBDE, "bdertl"}};

  for (int i = 0; i < ides_->Count(); ++i) {
    const TJclBorRADToolInstallation& ide = *ides_->Installations(i);
    SCOPED_TRACE(ide.Name());
    // Starts empty for each IDE, because package names carry an IDE suffix: dxCoreRS16 built for
    // XE2 does not satisfy a package that needs dxCoreRS25.
    std::vector<std::string> built;  // package names, in build order
    for (const auto& [component, base] : order) {
      const std::string file =
          TDxProfile::GetPackageFullFileName(sandbox.vendor_folder, component, base, ide);
      SCOPED_TRACE(file);
      const TDxPackage package(file);
      ASSERT_TRUE(package.Exists());
      // The base name decides the kind: dcldxCore is a design package, dxCore a run-time one.
      // Usage and the designide requirement are both checked against this.
      const bool design = base.rfind("dcl", 0) == 0;
      EXPECT_EQ(package.Usage(), design ? dxpuDesigntimeOnly : dxpuRuntimeOnly);
      EXPECT_EQ(package.Description().rfind(component + ": " + base, 0), 0u) << package.Description();
      const std::vector<std::string>& needed = package.Requires();
      // Stops the test before the two elements below are read from a list that is too short.
      ASSERT_GE(needed.size(), 2u);
      EXPECT_EQ(needed[0], "rtl");
      EXPECT_EQ(needed[1], "vcl");
      // Works both ways: a design package must require designide and a run-time package must not.
      EXPECT_EQ(std::find(needed.begin(), needed.end(), "designide") != needed.end(), design);
      // The core package cannot require itself. Every other package has to name it with the IDE's
      // suffix, for example dxCoreRS25 on 10.2.
      if (base != "dxCore") {
        EXPECT_NE(std::find(needed.begin(), needed.end(), TDxProfile::GetPackageName("dxCore", ide)),
                  needed.end());
      }
      if (package.Category() != dxpcNormal) {
        // The lookup throws for a category that has no entry, so a category added later without
        // its library fails here instead of going unchecked.
        const std::string& library = library_packages.at(package.Category());
        EXPECT_NE(std::find(needed.begin(), needed.end(), library), needed.end());
      }
      // Every vendor package it needs is built before it.
      for (const std::string& name : needed) {
        // These packages belong to the IDE and are never added to built, so looking for them there
        // would fail.
        if (name == "rtl" || name == "vcl" || name == "designide" || name == "ibxpress" || name == "Tee" ||
            name == "FireDAC" || name == "bdertl") {
          continue;
        }
        EXPECT_NE(std::find(built.begin(), built.end(), name), built.end()) << name;
      }
      const std::string sources = TDxProfile::GetComponentSourcesDir(sandbox.vendor_folder, component);
      EXPECT_TRUE(FileExists(Join(sources, ContainedUnit(file) + ".pas"))) << ContainedUnit(file);
      // Added only after its own requirements were checked, so a package that requires itself is
      // caught too.
      built.push_back(package.Name());
    }
  }
}

TEST_F(SandboxTest, PackagesRequireWhatTheyBuildOn) {
  const Sandbox& sandbox = Build(Options());
  struct Case {
    int ide;
    const char* component;
    const char* base;
    std::vector<std::string> needed;
  };
  // Lists are compared whole, order included: rtl and vcl, designide for design packages, the core
  // package, other vendor packages, then the IDE's optional library. Vendor names carry the suffix
  // D7, RS16 or RS25, while the IDE's own names have none. The FireDAC row for Delphi 7 holds
  // although that IDE has no FireDAC by default, since the vendor tree does not depend on the
  // libraries installed.
  const std::vector<Case> cases = {
      {2, "ExpressCore Library", "dxCore", {"rtl", "vcl"}},
      {2, "ExpressCore Library", "dcldxCore", {"rtl", "vcl", "designide", "dxCoreRS25"}},
      {1, "ExpressLibrary", "cxLibrary", {"rtl", "vcl", "dxCoreRS16", "dxGDIPlusRS16", "dxThemeRS16"}},
      {1, "ExpressLibrary", "dxHttpIndyRequest", {"rtl", "vcl", "dxCoreRS16", "cxLibraryRS16"}},
      {1, "ExpressEditors Library", "cxEditors", {"rtl", "vcl", "dxCoreRS16", "cxLibraryRS16", "cxDataRS16"}},
      {0, "ExpressDataController", "cxIBXAdapters", {"rtl", "vcl", "dxCoreD7", "cxDataD7", "ibxpress"}},
      {0,
       "ExpressDataController",
       "dcldxFireDACServerMode",
       {"rtl", "vcl", "designide", "dxCoreD7", "dxFireDACServerModeD7", "FireDAC"}},
      {2,
       "ExpressEditors Library",
       "dclcxEditorFieldLink",
       {"rtl", "vcl", "designide", "dxCoreRS25", "cxEditorsRS25"}},
      {2,
       "ExpressPageControl",
       "cxPageControldxBarPopupMenu",
       {"rtl", "vcl", "dxCoreRS25", "cxPageControlRS25", "dxBarRS25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const TDxPackage package(TDxProfile::GetPackageFullFileName(sandbox.vendor_folder, c.component, c.base,
                                                                *ides_->Installations(c.ide)));
    EXPECT_EQ(package.Requires(), c.needed);
  }
}

TEST_F(SandboxTest, DxCoreCarriesTheBuildNumber) {
  // Both rounds build into the same root, so the second also shows that a rebuild replaces the
  // number left by the first.
  for (std::uint32_t build_number : {20160104u, 20170201u}) {
    SandboxOptions options = Options();
    options.build_number = build_number;
    options.ides = {{SandboxIde::RadStudio102, false, false, {}}};
    const Sandbox& sandbox = Build(options);
    EXPECT_EQ(TDxProfile::GetDxBuildNumber(sandbox.vendor_folder), build_number);
  }
  // After the loop sandbox_ describes the last build. Its number 20170201 reads as year, month and
  // day, and becomes 17.2.1: a two-digit year and no leading zeros.
  EXPECT_EQ(TDxProfile::GetDxBuildNumberAsVersion(TDxProfile::GetDxBuildNumber(sandbox_.vendor_folder)),
            "17.2.1");
}

TEST_F(SandboxTest, LeavesOutTheComponentsNamed) {
  SandboxOptions options = Options();
  options.omitted_components = {"ExpressBars", "ExpressPDFViewer"};
  const Sandbox& sandbox = Build(options);
  const TDxProfile profile;
  for (const auto& component : profile.Components()) {
    const std::string& name = component->ComponentName();
    const bool omitted = name == "ExpressBars" || name == "ExpressPDFViewer";
    // Checks both directions: the two named components have no folder, and every other component
    // in the catalogue still has one.
    EXPECT_EQ(DirectoryExists(TDxProfile::GetComponentDir(sandbox.vendor_folder, name)), !omitted) << name;
  }
}

TEST_F(SandboxTest, RejectsOptionsThatNoMachineHas) {
  struct Case {
    const char* what;
    SandboxOptions options;
    const char* message_part;
  };
  // Each case starts from valid options and then gets a single fault through back(), so the error
  // can be traced to that fault. The message part makes sure that the build was refused for the
  // intended reason.
  std::vector<Case> cases;
  cases.push_back({"Delphi 7 with Win64", Options(), "Delphi 7"});
  cases.back().options.ides = {{SandboxIde::Delphi7, true, false, {}}};
  cases.push_back({"RAD Studio 2006 with Win64", Options(), "RAD Studio 2006"});
  cases.back().options.ides = {{SandboxIde::RadStudio2006, true, false, {}}};
  cases.push_back({"an IDE twice", Options(), "SOFTWARE\\Embarcadero\\BDS\\9.0"});
  // The entries differ in their Win64 flag but still clash, as both stand for the one registry key
  // that the message has to name.
  cases.back().options.ides = {{SandboxIde::RadStudioXE2, false, false, {}},
                               {SandboxIde::RadStudioXE2, true, false, {}}};
  cases.push_back({"an unknown component", Options(), "ExpressNothing"});
  cases.back().options.omitted_components = {"ExpressNothing"};
  cases.push_back({"a missing compiler", Options(), "no-such-compiler"});
  // Set after Options() has returned, so its fallback to a placeholder file does not hide the
  // missing compiler.
  cases.back().options.compiler = dir_ / "no-such-compiler";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only Error is caught; an exception of another type leaves the loop and fails the test.
    // ADD_FAILURE records its failure without throwing or returning, so the remaining cases still
    // run.
    try {
      BuildSandbox(c.options);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

TEST_F(SandboxTest, CoreLibraryCompilesInCatalogueOrderWithTheCompilerSimulator) {
  SandboxOptions options = Options();
  // Options() puts in an empty placeholder file when the simulator is absent, which is enough for
  // detection but cannot compile anything.
  if (options.compiler != DefaultSandboxCompiler()) GTEST_SKIP() << "The compiler simulator was not built";
  options.ides = {{SandboxIde::RadStudio102, false, false, {}}};
  const Sandbox& sandbox = Build(options);
  TJclBorRADToolInstallation& ide = *ides_->Installations(0);
  const std::string component = "ExpressCore Library";
  // As an install does: the units in one shared folder, named as a unit
  // search folder.
  const std::string shared_sources = Join(sandbox.root, "Library Sources");
  CopyFiles(Join(TDxProfile::GetComponentSourcesDir(sandbox.vendor_folder, component), "*.*"),
            shared_sources);
  const std::string units = Join(sandbox.root, "Library Units");
  const std::string bpl = ExcludeTrailingPathDelimiter(ide.GetBPLOutputPath(bpWin32));
  const std::string dcp = ExcludeTrailingPathDelimiter(ide.GetDCPOutputPath(bpWin32));
  // Writing a file into each output folder makes sure that the folder is there before the compiler
  // is told to write to it.
  for (const std::string& folder : {units, bpl, dcp}) WriteFile(Join(folder, ".keep"), "");
  // The -U path holds the .dcp folder, where the design package finds the compiled core package,
  // and the shared sources. -NU sends the compiled units to their own folder, and -B forces a full
  // build. The quotes are needed because folder names such as "Library Units" contain a space.
  const std::string extra = "-Q -B -U\"" + dcp + ";" + shared_sources + "\" -NU\"" + units + "\"";
  auto compile = [&](const std::string& base) {
    const std::string source =
        TDxProfile::GetPackageFullFileName(sandbox.vendor_folder, component, base, ide);
    return ide.CompileDelphiPackage(source, bpl, dcp, extra);
  };

  std::string output;
  // The callback holds a reference to output, which must therefore live as long as compiles are
  // run. Lines of all three compiles collect there, so a later failure message also shows the
  // first, intended error.
  ide.SetOutputCallback([&](const std::string& line) { output += line + "\n"; });

  // The design package needs the run-time package's symbols.
  EXPECT_FALSE(compile("dcldxCore"));
  // The output has to name the missing package with its suffix, so a compile that fails for some
  // other reason does not pass for the expected one.
  EXPECT_NE(output.find("'dxCoreRS25'"), std::string::npos) << output;
  // The order matters: this compile writes dxCoreRS25.dcp to the folder on the -U path, and with
  // it the design package that failed above can now be built.
  ASSERT_TRUE(compile("dxCore")) << output;
  ASSERT_TRUE(compile("dcldxCore")) << output;

  // Package files carry the IDE suffix while compiled units keep their plain names. The list
  // covers both packages, each with its .bpl, its .dcp and one unit.
  for (const std::string& file :
       {Join(bpl, "dxCoreRS25.bpl"), Join(dcp, "dxCoreRS25.dcp"), Join(bpl, "dcldxCoreRS25.bpl"),
        Join(dcp, "dcldxCoreRS25.dcp"), Join(units, "dxCore.dcu"), Join(units, "dxCoreReg.dcu")}) {
    EXPECT_TRUE(FileExists(file)) << file;
  }
}

}  // namespace
}  // namespace quaystone
