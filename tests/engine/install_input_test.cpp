#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

class InstallInputTest : public EngineTest {
 protected:
  void Prepare(const char* profile = kCoreAndGdiPlusProfile) {
    BuildMachine({{SandboxIde::RadStudio102, false, false, {}}});
    WriteProfile(profile);
  }
  TJclBorRADToolInstallation* Start() {
    CreateInstaller();
    return Ide("RAD Studio 10.2");
  }
};

TEST_F(InstallInputTest, AnEmptyProfileStillWiresTheIde) {
  Prepare("");
  TJclBorRADToolInstallation* ide = Start();
  ASSERT_TRUE(Installer().Profile().Components().empty());
  Installer().Install({ide});

  EXPECT_EQ(Recorder().Lines(), (Lines{"Finished!"}));
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), Machine().vendor_folder);
  const std::string search = *PathList(ide, IdePathList::LibrarySearch, bpWin32).option_file;
  EXPECT_NE(search.find(VendorPath("Library/RAD Studio 10.2")), std::string::npos) << search;
  const std::string browsing = *PathList(ide, IdePathList::LibraryBrowsing, bpWin32).option_file;
  EXPECT_NE(browsing.find(VendorPath("Library/Sources")), std::string::npos) << browsing;
}

// A component folder without Packages has no package for the IDE: it is not
// installed, and the others are.
TEST_F(InstallInputTest, AComponentFolderWithoutPackagesIsPassedOver) {
  Prepare();
  std::filesystem::remove_all(ToFsPath(VendorPath("ExpressGDI+ Library/Packages")));
  TJclBorRADToolInstallation* ide = Start();
  Installer().Install({ide});

  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  for (const std::string& line : Recorder().Lines()) {
    EXPECT_FALSE(line.find("ExpressGDI+ Library | Copying") != line.npos ||
                 line.find("ExpressGDI+ Library | Install Package") != line.npos)
        << line;
  }
  EXPECT_EQ(FolderEntries(ide->GetBPLOutputPath(bpWin32)), (Lines{"dcldxCoreRS25.bpl", "dxCoreRS25.bpl"}));
}

// A package source that is not text fails like any broken source: an
// "Error." for it, the rest is built, the IDE's settings stay readable.
TEST_F(InstallInputTest, APackageSourceThatIsNotText) {
  Prepare();
  std::string bytes = "\x00\x01\x02\xff\xfe\x00package";
  bytes += std::string(64, '\0');
  WriteFile(VendorPath("ExpressGDI+ Library/Packages/dxGDIPlusRS25.dpk"), bytes);
  TJclBorRADToolInstallation* ide = Start();
  Installer().Install({ide});

  EXPECT_EQ(Recorder().Count("Error."), 1u);
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), Machine().vendor_folder);
  EXPECT_EQ(FolderEntries(ide->GetBPLOutputPath(bpWin32)), (Lines{"dcldxCoreRS25.bpl", "dxCoreRS25.bpl"}));
  const Lines& lines = Recorder().Lines();
  const auto failure = std::find(lines.begin(), lines.end(), "Compilation failure");
  ASSERT_NE(failure, lines.end());
  EXPECT_NE(failure[-1].find("dxGDIPlusRS25.dpk"), std::string::npos) << failure[-1];
}

// A file stands where the BPL folder should be: every compile fails with its
// "Error.", nothing is registered, the paths and "DXVCL" are still set.
TEST_F(InstallInputTest, ABplFolderThatCannotBeWritten) {
  Prepare();
  TJclBorRADToolInstallation* ide = Start();
  const std::string bpl = ide->GetBPLOutputPath(bpWin32);
  std::filesystem::remove_all(ToFsPath(bpl));
  WriteFile(bpl, "not a folder");
  const std::vector<std::string> known_before = UserValues(ide, "Known Packages");
  Installer().Install({ide});

  // The core fails; the two packages that require it are not compiled.
  EXPECT_EQ(Recorder().Count("Error."), 1u);
  EXPECT_EQ(Recorder().Count("Compilation failure"), 1u);
  EXPECT_EQ(Recorder().Count("Not compiled: the required package dxCoreRS25 was not compiled for Win32"), 2u);
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  EXPECT_EQ(UserValues(ide, "Known Packages"), known_before);
  EXPECT_EQ(ReadFile(bpl), "not a folder");
  // The compiler's message names the file it could not write.
  const Lines& lines = Recorder().Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("Could not create output file") != line.npos &&
           line.find(NativePath(
               "<root>/machine/Users/Public/Documents/Embarcadero/Studio/19.0/Bpl/dxCoreRS25.bpl")) !=
               line.npos;
  }));
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), Machine().vendor_folder);
}

}  // namespace
}  // namespace quaystone::testing
