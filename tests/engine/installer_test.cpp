/*
 * Drives a TDxInstaller against a sandbox machine and checks the state it holds for each IDE:
 * install options, third-party libraries, component states and the folders derived from them.
 * InstallerMachine creates the installer on the first call to Installer() or IDE(), so registry
 * values that detection must see are written before that call. Component lists do not exist until
 * SetInstallFileDir is called, and that call also resets the options of the IDEs. Sets are
 * compared through Describe, so that a failed expectation prints option or library names.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "engine/installer_machine.h"

namespace quaystone {
namespace {

using testing::InstallerMachine;
using testing::NativePath;
using testing::OneRadStudio;

// Walks the enumerators from dxioAddBrowsingPath to dxioInstallTo64BitIDE, so the text follows
// their order and not the order in which a set was built. An empty set gives an empty text. An
// option declared outside this range would be missing from the text, and two sets that differ only
// in it would compare as equal.
std::string Describe(TDxInstallOptions options) {
  std::string text;
  for (int option = dxioAddBrowsingPath; option <= dxioInstallTo64BitIDE; ++option) {
    if (options.Contains(static_cast<TDxInstallOption>(option))) {
      text += std::string(DxInstallOptionNames[static_cast<std::size_t>(option)]) + "; ";
    }
  }
  return text;
}

// The names are indexed by the enumerator's value, so their order has to match
// TDxThirdPartyComponent from dxtpcIBX to dxtpcBDE. A set of dxtpcIBX and dxtpcBDE gives "IBX BDE
// " with the trailing space, which does no harm because both sides of a comparison are built here.
std::string Describe(TDxThirdPartyComponents libraries) {
  static const char* const names[] = {"IBX", "TeeChart", "FireDAC", "BDE"};
  std::string text;
  for (int library = dxtpcIBX; library <= dxtpcBDE; ++library) {
    if (libraries.Contains(static_cast<TDxThirdPartyComponent>(library)))
      text += std::string(names[library]) + " ";
  }
  return text;
}

// Leaves out dxioInstallTo64BitIDE, whose tie to the Win64 library has a test of its own.
const TDxInstallOptions kAllOptions = {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library,
                                       dxioInstallToCppBuilder};
// What the tests expect for an IDE after an installation folder is assigned, whatever was stored
// before. It is also what remains of kAllOptions on an IDE with neither Win64 nor C++Builder.
const TDxInstallOptions kDefaultOptions = {dxioAddBrowsingPath, dxioNativeLookAndFeel};

// Delphi 7 (neither Win64 nor C++Builder), RAD Studio XE2 with Win64 only and
// RAD Studio 10.2 with C++Builder only.
SandboxOptions MixedIdes() {
  SandboxOptions options;
  // The two flags are Win64 and C++Builder, in that order. Tests address these IDEs by index and
  // keep their expected values in the same sequence, so reordering the list means reordering those
  // too.
  options.ides = {SandboxIde{SandboxIde::Delphi7, false, false, {}},
                  SandboxIde{SandboxIde::RadStudioXE2, true, false, {}},
                  SandboxIde{SandboxIde::RadStudio102, false, true, {}}};
  options.vendor_tree = false;
  return options;
}

// Each IDE gets three assignments in a row, and each must replace the stored set and not add to
// it. XE2, for example, goes from browsing path, native look and Win64 library to the Win64
// library alone, and then to nothing.
TEST(InstallerOptions, SetOptionsDropsWhatTheIdeCannotDo) {
  InstallerMachine machine(MixedIdes());
  TDxInstaller& installer = machine.Installer();
  ASSERT_EQ(installer.IDEs().Count(), 3);
  // The first field is what remains of kAllOptions, the second what remains when only the Win64
  // and C++Builder options are passed.
  struct Expected {
    TDxInstallOptions from_all;
    TDxInstallOptions from_platform_options;
  };
  // One row for each IDE of MixedIdes. Delphi 7 can do neither platform option, so its second set
  // is empty; XE2 keeps only the Win64 library and RAD Studio 10.2 only C++Builder.
  const Expected expected[] = {
      {kDefaultOptions, {}},
      {{dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library}, {dxioCompileWin64Library}},
      {{dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioInstallToCppBuilder}, {dxioInstallToCppBuilder}},
  };
  for (int index = 0; index < 3; ++index) {
    auto* ide = machine.IDE(index);
    SCOPED_TRACE(ide->Name());
    EXPECT_TRUE(installer.GetOptions(ide).Empty()) << "options before any folder is chosen";
    installer.SetOptions(ide, kAllOptions);
    EXPECT_EQ(Describe(installer.GetOptions(ide)), Describe(expected[index].from_all));
    // Without the browsing path and native look in the argument, a result that still held them
    // would show that SetOptions merges instead of replacing.
    installer.SetOptions(ide, {dxioCompileWin64Library, dxioInstallToCppBuilder});
    EXPECT_EQ(Describe(installer.GetOptions(ide)), Describe(expected[index].from_platform_options));
    installer.SetOptions(ide, {});
    EXPECT_TRUE(installer.GetOptions(ide).Empty());
  }
}

// Ticking the 64-bit IDE ticks the Win64 library its packages need;
// unticking the library unticks the 64-bit IDE; where there is no bin64\bds.exe
// the option is never stored.
TEST(InstallerOptions, TheSixtyFourBitIDEGoesWithTheWin64Library) {
  // Starts from the default description and switches off only the 64-bit IDE, so the Win64 library
  // stays available and the last check can tell the two options apart.
  SandboxIde rad12_without_bin64 = DefaultSandboxIde(SandboxIde::RadStudio12);
  rad12_without_bin64.ide64 = false;
  SandboxOptions options;
  options.ides = {rad12_without_bin64, DefaultSandboxIde(SandboxIde::RadStudio13)};
  options.vendor_tree = false;
  InstallerMachine machine(options);
  TDxInstaller& installer = machine.Installer();
  ASSERT_EQ(installer.IDEs().Count(), 2);
  TJclBorRADToolInstallation* rad12 = machine.IDE(0);
  TJclBorRADToolInstallation* rad13 = machine.IDE(1);

  const TDxInstallOptions both = {dxioCompileWin64Library, dxioInstallTo64BitIDE};
  struct Step {
    TDxInstallOptions value;
    TDxInstallOptions stored;
  };
  // The steps run in this order on one IDE, each starting from what the step before stored. The
  // first two pass the same value with opposite results: from an empty set the 64-bit IDE is newly
  // ticked and brings the library along, while from both options the missing library means that it
  // was unticked, so the 64-bit IDE goes too.
  const Step steps[] = {
      {{dxioInstallTo64BitIDE}, both},                         // ticking the 64-bit IDE
      {{dxioInstallTo64BitIDE}, {}},                           // then unticking the library
      {both, both},                                            // both at once
      {{dxioCompileWin64Library}, {dxioCompileWin64Library}},  // unticking the 64-bit IDE only
  };
  for (const Step& step : steps) {
    installer.SetOptions(rad13, step.value);
    EXPECT_EQ(Describe(installer.GetOptions(rad13)), Describe(step.stored));
  }
  // The library is kept although the 64-bit IDE is refused: only the option that this IDE lacks is
  // dropped.
  installer.SetOptions(rad12, both);
  EXPECT_EQ(Describe(installer.GetOptions(rad12)), Describe({dxioCompileWin64Library}));
}

TEST(InstallerOptions, EveryFolderAssignmentResetsTheOptionsAndKeepsTheLibraries) {
  InstallerMachine machine(MixedIdes());
  TDxInstaller& installer = machine.Installer();
  const std::string vendor = machine.dir / "vendor";
  // The folder exists but is empty; resetting the options does not depend on finding any
  // components in it.
  std::filesystem::create_directories(vendor);
  const TDxThirdPartyComponents chosen = {dxtpcFireDAC};
  for (int index = 0; index < 3; ++index) {
    // Libraries and options are both set before the first folder, so one assignment shows that the
    // former survive and the latter do not.
    installer.SetThirdPartyComponents(machine.IDE(index), chosen);
    installer.SetOptions(machine.IDE(index), {dxioCompileWin64Library, dxioInstallToCppBuilder});
  }
  installer.SetInstallFileDir(vendor);
  EXPECT_EQ(installer.InstallFileDir(), vendor);
  for (int index = 0; index < 3; ++index) {
    auto* ide = machine.IDE(index);
    EXPECT_EQ(Describe(installer.GetOptions(ide)), Describe(kDefaultOptions)) << ide->Name();
    EXPECT_EQ(Describe(installer.GetThirdPartyComponents(ide)), Describe(chosen)) << ide->Name();
    // Moves the options away from the defaults again; otherwise the second assignment would have
    // nothing to reset and the checks after it would pass without proving anything.
    installer.SetOptions(ide, {dxioAddBrowsingPath, dxioCompileWin64Library, dxioInstallToCppBuilder});
  }
  // The same folder again, with a trailing delimiter that is stored as given.
  installer.SetInstallFileDir(vendor + PathDelim);
  EXPECT_EQ(installer.InstallFileDir(), vendor + PathDelim);
  for (int index = 0; index < 3; ++index) {
    auto* ide = machine.IDE(index);
    EXPECT_EQ(Describe(installer.GetOptions(ide)), Describe(kDefaultOptions)) << ide->Name();
    EXPECT_EQ(Describe(installer.GetThirdPartyComponents(ide)), Describe(chosen)) << ide->Name();
  }
}

// The registered design packages of one RAD Studio 10.2, written before the
// installer is created; the IDE lists them sorted by name.
struct LibraryDetectionCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // and underscores only.
  const char* title;
  // Written with forward slashes and converted by NativePath before they go into the registry.
  std::vector<std::string> package_files;
  TDxThirdPartyComponents expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the title instead of the bytes of
// the struct.
void PrintTo(const LibraryDetectionCase& value, std::ostream* out) { *out << value.title; }

class LibraryDetection : public ::testing::TestWithParam<LibraryDetectionCase> {};

TEST_P(LibraryDetection, FirstMatchingRuleDecidesForEachPackage) {
  InstallerMachine machine(OneRadStudio(false));
  std::string key;
  {
    // A short-lived IDE list supplies the registry key. Asking machine.IDE(0) here would create
    // the installer before the packages are registered.
    TDxIDEs ides(*machine.registry);
    ASSERT_EQ(ides.Count(), 1);
    key = ides.Installations(0)->KeyPath() + "\\Known Packages";
  }
  for (const std::string& file : GetParam().package_files) {
    // The package's path is the name of the value and its description is the data, so the rules
    // are tested against value names.
    machine.registry->WriteValue(RegistryHive::CurrentUser, key, NativePath(file),
                                 {RegistryValueType::String, "a package", 0});
  }
  // First use of the installer, which now sees the packages written above.
  EXPECT_EQ(Describe(machine.Installer().GetThirdPartyComponents(machine.IDE(0))),
            Describe(GetParam().expected));
}

// The cases pin down where a marker may stand and how it is compared. "xdclib250.bpl" sets
// nothing, yet the folder in "/a/dclib/dcltee250.bpl" sets IBX, so the whole path is searched and
// not just the file name. TeeChart is matched in any capitals, while the other rules heed case.
INSTANTIATE_TEST_SUITE_P(
    Rules, LibraryDetection,
    ::testing::Values(
        LibraryDetectionCase{"none", {}, {}},
        LibraryDetectionCase{"ibx", {"/ide/bin/dclib250.bpl"}, {dxtpcIBX}},
        LibraryDetectionCase{"ibx_heeds_case", {"/ide/bin/dclIB250.bpl", "/ide/bin/DCLIB250.bpl"}, {}},
        LibraryDetectionCase{"teechart_ignores_case", {"/ide/bin/DclTee9250.bpl"}, {dxtpcTeeChart}},
        LibraryDetectionCase{"teechart_all_capitals", {"/ide/bin/DCLTEE250.bpl"}, {dxtpcTeeChart}},
        LibraryDetectionCase{"firedac", {"/ide/bin/dclFireDAC250.bpl"}, {dxtpcFireDAC}},
        LibraryDetectionCase{"anydac", {"/ide/bin/AnyDAC_Comp_D25.bpl"}, {dxtpcFireDAC}},
        LibraryDetectionCase{"firedac_heeds_case", {"/ide/bin/dclfiredac250.bpl"}, {}},
        LibraryDetectionCase{"bde", {"/ide/bin/dclbde250.bpl"}, {dxtpcBDE}},
        LibraryDetectionCase{"bde_with_a_capital",
                             {"/ide/bin/dclBde250.bpl", "/ide/bin/DCLBDE250.bpl", "/ide/bin/dclbdE250.bpl"},
                             {}},
        LibraryDetectionCase{"marker_starts_a_name", {"/ide/bin/xdclib250.bpl", "/ide/bin/mydcltee.bpl"}, {}},
        // One path that matches the IBX rule and the TeeChart rule sets IBX
        // only; a later path can still set TeeChart.
        LibraryDetectionCase{"first_rule_only", {"/a/dclib/dcltee250.bpl"}, {dxtpcIBX}},
        LibraryDetectionCase{"later_path_sets_the_other",
                             {"/a/dclib/dcltee250.bpl", "/b/dcltee250.bpl"},
                             {dxtpcIBX, dxtpcTeeChart}},
        // Once IBX is set, its rule no longer matches, so the next rule does.
        LibraryDetectionCase{
            "set_rule_passes_on", {"/a/dclib250.bpl", "/b/dclib/dclbde250.bpl"}, {dxtpcIBX, dxtpcBDE}}),
    [](const auto& test_case) { return std::string(test_case.param.title); });

TEST(InstallerCreation, DetectsTheSandboxLibrariesOfEveryIde) {
  // The lambda is called on the spot because the options have to be complete when the constructor
  // builds the sandbox. The list of IDEs is left at its default, which the test expects to be
  // three.
  InstallerMachine machine{[] {
    SandboxOptions options;
    options.vendor_tree = false;
    return options;
  }()};
  TDxInstaller& installer = machine.Installer();
  ASSERT_EQ(installer.IDEs().Count(), 3);
  // Delphi 7 and XE2 spell TeeChart's package differently; neither has FireDAC.
  const TDxThirdPartyComponents expected[] = {{dxtpcIBX, dxtpcTeeChart, dxtpcBDE},
                                              {dxtpcIBX, dxtpcTeeChart, dxtpcBDE},
                                              {dxtpcIBX, dxtpcTeeChart, dxtpcFireDAC, dxtpcBDE}};
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(Describe(installer.GetThirdPartyComponents(machine.IDE(index))), Describe(expected[index]))
        << machine.IDE(index)->Name();
  }
}

TEST(InstallerLayout, LibraryAndSourcesFolders) {
  InstallerMachine machine(OneRadStudio(false));
  auto* ide = machine.IDE(0);
  const std::string name = ide->Name();
  // Both spellings of the root must give the same folders, without a doubled delimiter. The root
  // need not exist, since only path text is compared.
  for (const std::string& root :
       {NativePath("/vendor/DevExpress VCL"), NativePath("/vendor/DevExpress VCL/")}) {
    SCOPED_TRACE(root);
    const std::string library = NativePath("/vendor/DevExpress VCL/Library");
    // Without an IDE the result is the common Library folder, and the platform makes no
    // difference.
    EXPECT_EQ(TDxInstaller::GetInstallLibraryDir(root, nullptr, bpWin32), library);
    EXPECT_EQ(TDxInstaller::GetInstallLibraryDir(root, nullptr, bpWin64), library);
    EXPECT_EQ(TDxInstaller::GetInstallLibraryDir(root, ide, bpWin32), library + PathDelim + name);
    // OSX32 shares the folder of Win32; of the platforms checked here only Win64 gets a subfolder
    // of its own.
    EXPECT_EQ(TDxInstaller::GetInstallLibraryDir(root, ide, bpOSX32), library + PathDelim + name);
    EXPECT_EQ(TDxInstaller::GetInstallLibraryDir(root, ide, bpWin64),
              library + PathDelim + name + PathDelim + "Win64");
    EXPECT_EQ(TDxInstaller::GetInstallSourcesDir(root), library + PathDelim + "Sources");
  }
}

TEST(InstallerComponents, CountsOnlyComponentsToInstall) {
  SandboxOptions options = OneRadStudio(true);
  options.omitted_components = {"ExpressFlowChart"};
  InstallerMachine machine(options);
  TDxInstaller& installer = machine.Installer();
  auto* ide = machine.IDE(0);
  // Before a folder is assigned the list is a null pointer while the count is simply 0, so callers
  // have to check the list before they walk it.
  EXPECT_EQ(installer.GetComponents(ide), nullptr);
  EXPECT_EQ(installer.GetInstallComponentCount(ide), 0);
  installer.SetInstallFileDir(machine.sandbox.vendor_folder);
  // The number of components in the profile serves as the base, so the test holds when the
  // catalogue grows. With 30 components the counts would be 29 after the omitted one and 28 after
  // the one deselected below.
  const int all = static_cast<int>(installer.Profile().Components().size());
  EXPECT_EQ(machine.Component(ide, "ExpressFlowChart").State(), dxcsNotFound);
  EXPECT_EQ(installer.GetInstallComponentCount(ide), all - 1);
  machine.Component(ide, "ExpressRichEdit Control").SetState(dxcsNotInstall);
  EXPECT_EQ(installer.GetInstallComponentCount(ide), all - 2);
  // Selecting a component that cannot be installed changes nothing.
  machine.Component(ide, "ExpressFlowChart").SetState(dxcsInstall);
  EXPECT_EQ(installer.GetInstallComponentCount(ide), all - 2);
}

TEST(InstallerComponents, InstallGoesToTheIdesWithAComponentToInstall) {
  SandboxOptions options;
  options.ides = {DefaultSandboxIde(SandboxIde::RadStudioXE2), DefaultSandboxIde(SandboxIde::RadStudio102),
                  DefaultSandboxIde(SandboxIde::RadStudio12)};
  InstallerMachine machine(options);
  TDxInstaller& installer = machine.Installer();
  EXPECT_TRUE(IDEsToInstall(installer).empty());  // no installation file directory yet
  installer.SetInstallFileDir(machine.sandbox.vendor_folder);
  TJclBorRADToolInstallation* xe2 = machine.IDE(0);
  TJclBorRADToolInstallation* rs102 = machine.IDE(1);
  TJclBorRADToolInstallation* rs12 = machine.IDE(2);
  // An empty list of names deselects every component. SelectOnly dereferences the component list,
  // so it may be called only after the folder is assigned.
  machine.SelectOnly(rs102, {});
  EXPECT_EQ(IDEsToInstall(installer), (TDxIDEArray{xe2, rs12}));
  // Only the candidates, in their order.
  EXPECT_EQ(IDEsToInstall(installer, {rs12, rs102, xe2}), (TDxIDEArray{rs12, xe2}));
  // Being named as a candidate is not enough: an IDE without a component to install is still left
  // out.
  EXPECT_EQ(IDEsToInstall(installer, {rs102}), TDxIDEArray{});
  machine.SelectOnly(xe2, {});
  machine.SelectOnly(rs12, {});
  EXPECT_TRUE(IDEsToInstall(installer).empty());
}

TEST(InstallerComponents, ForeignIdesAreRefused) {
  InstallerMachine machine(OneRadStudio(false));
  TDxInstaller& installer = machine.Installer();
  // A second list over the same registry describes the same IDE with different objects. The
  // installer has to refuse them, because its state belongs to the objects of its own list and not
  // to an equal name.
  TDxIDEs other(*machine.registry);
  ASSERT_EQ(other.Count(), 1);
  for (const TJclBorRADToolInstallation* foreign :
       {other.Installations(0), static_cast<TJclBorRADToolInstallation*>(nullptr)}) {
    EXPECT_THROW(installer.GetComponents(foreign), Error);
    EXPECT_THROW(installer.GetOptions(foreign), Error);
    // Also with the options that depend on what the IDE can do.
    for (const TDxInstallOptions options : {kDefaultOptions, TDxInstallOptions{dxioCompileWin64Library},
                                            TDxInstallOptions{dxioInstallToCppBuilder}})
      EXPECT_THROW(installer.SetOptions(foreign, options), Error);
    EXPECT_THROW(installer.GetThirdPartyComponents(foreign), Error);
    EXPECT_THROW(installer.SetThirdPartyComponents(foreign, {}), Error);
    EXPECT_THROW(installer.GetInstallComponentCount(foreign), Error);
  }
  // The loop has already checked that this call throws, so only the message is examined here: it
  // has to name the IDE.
  try {
    installer.GetOptions(other.Installations(0));
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(other.Installations(0)->Name()), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(installer.IDEs().IndexOf(other.Installations(0)), -1);
}

}  // namespace
}  // namespace quaystone
