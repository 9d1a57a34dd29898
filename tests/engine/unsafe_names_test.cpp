#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue_names.h"
#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

constexpr const char* kCore = "ExpressCore Library";

TEST(CatalogueNamesTest, NamesThatCouldLeadOutOfAFolderOrWidenAMaskAreUnsafe) {
  struct Case {
    const char* name;
    bool safe_package;
    bool safe_component;
  };
  const Case cases[] = {
      {"dxCore", true, true},
      {"ExpressGDI+ Library", true, true},
      {"dx.Core", true, true},
      {"..dxCore", true, true},
      {" dx Core", true, true},
      {".dxCore", true, true},
      {"dx#Core[1]~$(X)%", true, true},
      {"..", false, false},
      {"", false, false},
      {"../dxCore", false, false},
      {"..\\dxCore", false, false},
      {"Sub/dxCore", false, false},
      {"Sub\\dxCore", false, false},
      {"/dxCore", false, false},
      {"C:dxCore", false, false},
      {"OtherVendor.bpl;x", false, false},
      // Windows strips a trailing dot or blank, so these name another file.
      {"dxCore.", false, false},
      {"dxCore ", false, false},
      {".", false, false},
      {"dxCore. ", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafePackageBaseName(c.name), c.safe_package) << '"' << c.name << '"';
    EXPECT_EQ(IsSafeComponentName(c.name), c.safe_component) << '"' << c.name << '"';
  }
}

// Every character that the listing's masks (";", "*", "?"), the Windows
// listing (its wildcards "<", ">" and '"') or Windows file names (":", "|",
// the delimiters, control characters) treat specially, in every position.
TEST(CatalogueNamesTest, EveryCharacterThatIsSpecialToAMaskOrAWindowsFileNameIsRefused) {
  std::string specials = ";*?<>\"|:/\\";
  for (char c = 1; c < 0x20; ++c) specials += c;
  specials += '\0';
  for (const char c : specials) {
    const std::string character(1, c);
    for (const std::string& name : {character, character + "dxCore", "dx" + character + "Core",
                                    "dxCore" + character, "dxCore" + character + ".bpl"}) {
      EXPECT_FALSE(IsSafePackageBaseName(name)) << "character code " << int(c) << " in \"" << name << '"';
      EXPECT_FALSE(IsSafeComponentName(name)) << "character code " << int(c) << " in \"" << name << '"';
    }
  }
  // The characters around them stay allowed.
  for (const char c : std::string("!#$%&'()+,-=@[]^_`{}~\x7F\xC3\xA9")) {
    const std::string name = "dx" + std::string(1, c) + "Core";
    EXPECT_TRUE(IsSafePackageBaseName(name)) << name;
    EXPECT_TRUE(IsSafeComponentName(name)) << name;
  }
}

class UnsafeNamesTest : public EngineTest {
 protected:
  void SetUp() override {
    BuildMachine({{SandboxIde::RadStudio102, true, true, {}}});
    bpl_ = MachinePath("Users/Public/Documents/Embarcadero/Studio/19.0/Bpl");
    dcp_ = MachinePath("Users/Public/Documents/Embarcadero/Studio/19.0/Dcp");
  }

  // Files of another vendor where a mask built from an unsafe name would
  // reach: in the output folders and two folders above the BPL folder.
  std::map<std::string, std::string> PlantForeignFiles() const {
    std::map<std::string, std::string> files;
    for (const std::string& folder : {bpl_, bpl_ + "/Win64", dcp_, dcp_ + "/Win64"}) {
      for (const char* name : {"otherRS25.bpl", "aRS25.dcp", "other.txt"}) {
        files[folder + "/" + name] = "foreign " + folder + "/" + name;
      }
    }
    files[MachinePath("Users/Public/Documents/Embarcadero/xRS25.bpl")] = "foreign, outside";
    files[MachinePath("Users/Public/Documents/Embarcadero/Studio/19.0/xRS25.txt")] = "foreign, outside";
    for (const auto& [file, bytes] : files) WriteFile(file, bytes);
    return files;
  }

  void ExpectUnchanged(const std::map<std::string, std::string>& files) const {
    for (const auto& [file, bytes] : files) {
      ASSERT_TRUE(FileExists(file)) << file;
      EXPECT_EQ(ReadFile(file), bytes) << file;
    }
  }

  std::string bpl_;
  std::string dcp_;
};

// Every step that would use an unsafe package name writes one line and goes
// on; the safe packages beside it are installed and uninstalled as usual, and
// no other vendor's file is touched.
TEST_F(UnsafeNamesTest, UnsafePackageNamesTakeNoPartInInstallOrUninstall) {
  WriteProfile(
      "[ExpressCore Library]\r\n"
      "RequiredPackages = dxCore, *, ../../x\r\n"
      "OptionalPackages = ?RS25\r\n"
      "OutdatedPackages = C:dxOld, ..\\x\r\n"
      "\r\n"
      "[ExpressGDI+ Library]\r\n"
      "RequiredPackages = dxGDIPlus\r\n");
  // Where the "../../x" package would lead: a source the compiler would
  // build into the BPL folder.
  WriteFile(VendorPath("xRS25.dpk"), ReadFile(VendorPath("ExpressCore Library/Packages/dxCoreRS25.dpk")));
  const auto foreign = PlantForeignFiles();
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  SelectOnly(rs102, {kCore});
  ASSERT_EQ((*installer.GetComponents(rs102))[0]->State(), dxcsInstall);
  const std::string registry_before = RegistryText();

  struct Unsafe {
    const char* name;
    std::size_t install_lines;  // two in the uninstall that opens the run, two for Win32 and Win64
  };
  const Unsafe unsafe[] = {{"*", 4}, {"../../x", 4}, {"?RS25", 4}, {"C:dxOld", 2}, {"..\\x", 2}};

  installer.Install({rs102});
  for (const Unsafe& u : unsafe) {
    EXPECT_EQ(Recorder().Count(UnsafePackageNameText(kCore, u.name)), u.install_lines) << u.name;
  }
  EXPECT_TRUE(FileExists(bpl_ + "/dxCoreRS25.bpl"));
  EXPECT_TRUE(FileExists(bpl_ + "/Win64/dxCoreRS25.bpl"));
  EXPECT_FALSE(FileExists(bpl_ + "/xRS25.bpl"));
  EXPECT_EQ(RegistryText().find("xRS25"), std::string::npos);
  ExpectUnchanged(foreign);

  Recorder().Clear();
  installer.Uninstall({rs102});
  for (const Unsafe& u : unsafe)
    EXPECT_EQ(Recorder().Count(UnsafePackageNameText(kCore, u.name)), 2u) << u.name;
  EXPECT_FALSE(FileExists(bpl_ + "/dxCoreRS25.bpl"));
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  EXPECT_EQ(RegistryText(), registry_before);
  ExpectUnchanged(foreign);
}

// A ";" in a package name of a component that nobody selects: the listing
// would split the uninstall's masks there, and "BPL folder + OtherVendor.bpl"
// would be deleted on every run.
TEST_F(UnsafeNamesTest, ASemicolonInAPackageNameDeletesNoOtherVendorsFile) {
  WriteProfile(
      "[ExpressCore Library]\r\n"
      "RequiredPackages = dxCore\r\n"
      "\r\n"
      "[Hostile Library]\r\n"
      "RequiredPackages = OtherVendor.bpl;x, JclVcl250.dcp;y\r\n");
  std::map<std::string, std::string> foreign;
  for (const std::string& folder : {bpl_, bpl_ + "/Win64", dcp_, dcp_ + "/Win64"}) {
    for (const char* name : {"OtherVendor.bpl", "JclVcl250.dcp", "xRS25.bpl", "yRS25.dcp"}) {
      foreign[folder + "/" + name] = "another vendor's " + folder + "/" + name;
    }
  }
  for (const auto& [file, bytes] : foreign) WriteFile(file, bytes);
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  SelectOnly(rs102, {kCore});

  installer.Install({rs102});
  installer.Uninstall({rs102});

  EXPECT_NE(installer.State(), dxisError);
  ExpectUnchanged(foreign);
  for (const char* name : {"OtherVendor.bpl;x", "JclVcl250.dcp;y"}) {
    // Win32 and Win64, in the uninstall that opens the install and in the uninstall.
    EXPECT_EQ(Recorder().Count(UnsafePackageNameText("Hostile Library", name)), 4u) << name;
  }
}

// A component name that leads out of the installation file directory, or
// up and back into it, names no folder.
TEST_F(UnsafeNamesTest, ComponentNamesWithAPathAreNotFound) {
  WriteProfile(
      "[ExpressCore Library]\r\n"
      "RequiredPackages = dxCore\r\n"
      "\r\n"
      "[ExpressGDI+ Library/../ExpressCore Library]\r\n"
      "RequiredPackages = dxCore\r\n"
      "\r\n"
      "[..]\r\n"
      "RequiredPackages = dxCore\r\n"
      "\r\n"
      "[ExpressGDI+ Library\\..\\ExpressCore Library]\r\n"
      "RequiredPackages = dxCore\r\n");
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  std::vector<std::pair<std::string, TDxComponentState>> states;
  for (const auto& component : *installer.GetComponents(rs102)) {
    states.emplace_back(component->Profile().ComponentName(), component->State());
  }
  const std::vector<std::pair<std::string, TDxComponentState>> expected = {
      {kCore, dxcsInstall},
      {"ExpressGDI+ Library/../ExpressCore Library", dxcsNotFound},
      {"..", dxcsNotFound},
      {"ExpressGDI+ Library\\..\\ExpressCore Library", dxcsNotFound}};
  EXPECT_EQ(states, expected);
  // Not read either: the package of a component that is not found does not exist.
  EXPECT_FALSE((*installer.GetComponents(rs102))[1]->Packages()[0]->Exists());
}

}  // namespace
}  // namespace quaystone::testing
