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
      {"dxCore", true, true},       {"ExpressGDI+ Library", true, true},
      {"dx.Core", true, true},      {"..dxCore", true, true},
      {"*", false, true},           {"dx?ore", false, true},
      {"C:dxCore", false, true},    {"..", false, false},
      {"../dxCore", false, false},  {"..\\dxCore", false, false},
      {"Sub/dxCore", false, false}, {"Sub\\dxCore", false, false},
      {"/dxCore", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafePackageBaseName(c.name), c.safe_package) << c.name;
    EXPECT_EQ(IsSafeComponentName(c.name), c.safe_component) << c.name;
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
