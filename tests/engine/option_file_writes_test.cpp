// A run holds an IDE's option-file changes and writes them once, when it is
// done with the IDE: while it works, the file is as the run found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

class OptionFileWritesTest : public EngineTest {};

TEST_F(OptionFileWritesTest, AnInstallOverAnEarlierOneWritesTheOptionFileOnceAtTheEnd) {
  BuildMachine({{SandboxIde::RadStudio102, true, false, {}}});
  WriteProfile(
      "[ExpressCore Library]\r\nRequiredPackages = dxCore, dcldxCore\r\nIsBase = 1\r\n\r\n"
      "[ExpressGDI+ Library]\r\nRequiredPackages = dxGDIPlus\r\n");
  TDxInstaller& installer = CreateInstaller();
  TJclBorRADToolInstallation* rs102 = Ide("RAD Studio 10.2");
  installer.SetOptions(rs102, {dxioCompileWin64Library});
  installer.Install({rs102});
  const std::string installed = OptionFileText(rs102);
  // Another selection: the second run first takes every path entry out, then
  // adds what this selection needs.
  installer.SetOptions(rs102, {dxioCompileWin64Library, dxioAddBrowsingPath});

  std::set<std::string> seen_during_run;
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                    const std::string&,
                                    const std::string&) { seen_during_run.insert(OptionFileText(rs102)); });
  installer.Install({rs102});

  EXPECT_EQ(seen_during_run, std::set<std::string>{installed});
  const std::string reinstalled = OptionFileText(rs102);
  EXPECT_NE(reinstalled, installed);
  EXPECT_NE(
      PathList(rs102, IdePathList::LibraryBrowsing, bpWin64).option_file->find(NativePath("Library/Sources")),
      std::string::npos);
}

}  // namespace
}  // namespace quaystone::testing
