/*
 * Checks which package sources the search reports as unknown to the built-in catalogue, and in
 * which order. The fixture writes small .dpk files below a vendor folder, points the installer at
 * a folder and returns what SearchNewPackages finds. The tests compare full paths, so Write
 * returns the path in the same form in which the search is expected to report it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/installer_machine.h"

namespace quaystone {
namespace {

using testing::InstallerMachine;
using testing::NativePath;
using testing::OneRadStudio;

// The built-in catalogue against a vendor folder of package sources written
// by the test.
class SearchNewPackages : public ::testing::Test {
 protected:
  SearchNewPackages() : machine_(OneRadStudio(false)) { vendor_ = machine_.dir / "vendor"; }

  std::string Write(const std::string& relative) {
    const std::string file = vendor_ + PathDelim + NativePath(relative);
    testing::WriteFile(file, "package x;\r\nend.\r\n");
    return file;
  }
  std::vector<std::string> Search(const std::string& folder) {
    machine_.Installer().SetInstallFileDir(folder);
    // The list starts with a stale entry, so each test that goes through Search also shows that
    // old contents are dropped and not added to.
    std::vector<std::string> found = {"left from before"};
    machine_.Installer().SearchNewPackages(found);
    return found;
  }

  InstallerMachine machine_;
  std::string vendor_;
};

TEST_F(SearchNewPackages, ReportsSourcesWhoseBaseNameTheProfileLacks) {
  struct Case {
    const char* file;
    bool reported;
  };
  // A name is compared without its trailing digits and then without one D or RS, ignoring letter
  // case. So cxGridRS25 becomes cxGrid, which is known, while cxGridDD7 becomes cxGridD, which is
  // not. The two dxTwin files show that the same new name in two folders is reported twice.
  const Case cases[] = {
      {"ExpressNew/Packages/dxNewRS25.dpk", true},
      {"ExpressQuantumGrid/Packages/cxGridRS25.dpk", false},  // one suffix only: cxGrid stays
      {"ExpressCore Library/Packages/dxcorers25.dpk", false},
      {"ExpressCore Library/Packages/dxCoreD7.dpk", false},
      {"ExpressCore Library/Packages/dxCoreRS.dpk", false},
      {"ExpressCore Library/Packages/dxcored7.dpk", false},
      {"ExpressCore Library/Packages/dxCoreRSD7.dpk", true},  // D or RS, not both
      {"ExpressCore Library/Packages/dxCoreC6.dpk", true},    // C++Builder suffixes are left in place
      {"ExpressCore Library/Packages/dxCoreCS6.dpk", true},
      {"ExpressQuantumGrid/Packages/cxGridD.dpk", false},
      {"ExpressQuantumGrid/Packages/cxGridDD7.dpk", true},
      {"ExpressSpreadSheet/Packages/cxSpreadSheetRS25.dpk", false},  // outdated names are known
      {"ExpressLibrary/Packages/dcldxIconLibraryRS25.dpk", false},   // so are optional ones
      {"ExpressLibrary/Packages/dxNoSuffix.dpk", true},
      {"a/b/c/d/e/dxDeepRS25.dpk", true},
      {"one/dxTwinRS25.dpk", true},
      {"two/dxTwinRS25.dpk", true},
      {"one/dxSkinBlackRS25.dpk", false},
      {"two/dxSkinBlackRS25.dpk", false},
      {"Digits/2016.dpk", false},  // no base name is left: not a package of ours to name
      {"Other/dxCBuilderRS25.bpk", false},
  };
  std::vector<std::string> expected;
  for (const Case& entry : cases) {
    const std::string file = Write(entry.file);
    if (entry.reported) expected.push_back(file);
  }
  std::vector<std::string> found = Search(vendor_);
  // Order is left to ShallowFoldersComeFirst; here both lists are sorted so that only their
  // contents count.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST_F(SearchNewPackages, ShallowFoldersComeFirst) {
  const std::string deep = Write("a/b/c/dxDeepRS25.dpk");
  const std::string top = Write("dxTopRS25.dpk");
  const std::string middle = Write("z/dxMiddleRS25.dpk");
  // By name, a/b/c would come before z, so this order shows that depth decides. The trailing
  // delimiter on the searched folder must not show up doubled in the reported paths.
  EXPECT_EQ(Search(vendor_ + PathDelim), (std::vector<std::string>{top, middle, deep}));
}

TEST_F(SearchNewPackages, NoFolderOrNoSourcesGivesNothing) {
  std::vector<std::string> found = {"left from before"};
  // Called directly because Search would set a folder first; the fixture is new for each test, so
  // none is set here.
  machine_.Installer().SearchNewPackages(found);
  EXPECT_TRUE(found.empty()) << "no folder chosen yet";

  std::filesystem::create_directories(vendor_);
  EXPECT_TRUE(Search(vendor_).empty());
  EXPECT_TRUE(Search(machine_.dir / "missing").empty());
}

}  // namespace
}  // namespace quaystone
