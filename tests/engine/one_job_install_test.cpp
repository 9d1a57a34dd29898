#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "support/scoped_variable.h"

namespace quaystone::testing {
namespace {

// The lines of the compiler simulator's invocation log: one per compiler run.
std::size_t CompilerRuns(const std::string& log_file) {
  if (!FileExists(log_file)) return 0;
  const std::string text = ReadFile(log_file);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// RAD Studio 10.2 with Win64 on the core and GDI+ catalogue, one compile at
// a time; the compiler simulator does no work and logs each run.
class OneJobInstallTest : public EngineTest {
 protected:
  void SetUp() override {
    ide_ = CreateRadStudio102WithWin64({});
    Installer().SetJobs(1);
    Installer().SetOnUpdateCompiling([this](const std::vector<std::string>& texts) { compiling_ = texts; });
  }
  std::string CompilerLog() const { return Root() + "/dccsim.log"; }

  TJclBorRADToolInstallation* ide_ = nullptr;
  std::vector<std::string> compiling_;
  ScopedVariable no_work_{"DCCSIM_NO_WORK", "1"};
  ScopedVariable delay_{"DCCSIM_DELAY_MS", "50"};
  ScopedVariable compiler_log_{"DCCSIM_LOG", Root() + "/dccsim.log"};
};

// A compile started ahead, its command made while the one before ran, is
// prepared as any other: the design-time package, whose library suffix
// follows a define of the install's options, is registered under the name
// that its compile gave the binary.
TEST_F(OneJobInstallTest, ACompileStartedAheadRegistersThePackageUnderTheSuffixOfItsDefines) {
  const std::string dpk = VendorPath("ExpressCore Library/Packages/dcldxCoreRS25.dpk");
  std::string text = ReadFile(dpk);
  text.insert(text.find("{$IMPLICITBUILD"),
              "{$IFDEF USENATIVELOOKANDFEELASDEFAULT}{$LIBSUFFIX 'N'}{$ELSE}{$LIBSUFFIX 'P'}{$ENDIF}\r\n");
  WriteFile(dpk, text);
  Installer().SetOptions(ide_, {dxioCompileWin64Library, dxioNativeLookAndFeel});

  Installer().Install({ide_});

  const std::string bpl = IncludeTrailingPathDelimiter(ide_->GetBPLOutputPath(bpWin32));
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_TRUE(FileExists(bpl + "dcldxCoreRS25N.bpl"));
  EXPECT_EQ(UserValue(ide_, "Known Packages", bpl + "dcldxCoreRS25N.bpl"),
            "ExpressCore Library: dcldxCore design-time package");
}

// While a package that has compiled is reported and registered, the compile
// of the next package runs: the core's Win64 build during the Win32 one's.
TEST_F(OneJobInstallTest, TheNextCompileRunsWhileTheOneBeforeIsReported) {
  std::vector<std::vector<std::string>> compiling_when_done;
  Installer().SetOnPackageDone([&](TJclBorRADToolInstallation*, const std::string&, TJclBDSPlatform,
                                   PackageOutcome) { compiling_when_done.push_back(compiling_); });
  Installer().Install({ide_});
  ASSERT_FALSE(compiling_when_done.empty());
  EXPECT_EQ(compiling_when_done.front(), std::vector<std::string>{"Win64 > dxCoreRS25"});
  for (const std::vector<std::string>& compiling : compiling_when_done) EXPECT_LE(compiling.size(), 1u);
  EXPECT_EQ(CompilerRuns(CompilerLog()), Recorder().Count("Compilation success"));
  EXPECT_EQ(Recorder().Count("Finished!"), 1u);
}

// A compile started while the one before is reported finds its component's
// sources copied: the copy steps before it are made first.
TEST_F(OneJobInstallTest, ACompileStartedAheadFindsItsComponentsSourcesCopied) {
  // The core without its design-time package: its last step is the Win64
  // build, and the next component's copy and compile follow it.
  WriteProfile(
      "[ExpressCore Library]\r\nRequiredPackages = dxCore\r\n\r\n"
      "[ExpressGDI+ Library]\r\nRequiredPackages = dxGDIPlus\r\n");
  CreateInstaller();
  ide_ = Ide("RAD Studio 10.2");
  Installer().SetOptions(ide_, {dxioAddBrowsingPath, dxioCompileWin64Library});
  Installer().SetJobs(1);
  bool started_while_reporting = false;
  Installer().SetOnPackageDone(
      [&](TJclBorRADToolInstallation*, const std::string&, TJclBDSPlatform, PackageOutcome) {
        if (compiling_ == std::vector<std::string>{"Win32 > dxGDIPlusRS25"}) started_while_reporting = true;
      });
  const std::string gdi_plus_unit =
      TDxInstaller::GetInstallSourcesDir(Installer().InstallFileDir()) + "/dxGDIPlus.pas";
  std::vector<bool> copied_when_started;
  Installer().SetOnUpdateCompiling([&](const std::vector<std::string>& texts) {
    compiling_ = texts;
    if (texts == std::vector<std::string>{"Win32 > dxGDIPlusRS25"})
      copied_when_started.push_back(FileExists(gdi_plus_unit));
  });
  Installer().Install({ide_});
  EXPECT_TRUE(started_while_reporting);
  EXPECT_EQ(copied_when_started, std::vector<bool>{true});
  EXPECT_EQ(Recorder().Count("Finished!"), 1u);
}

// The copies do not wait for the run's thread: held in the first compile's
// start, the run sees the next component's sources arrive.
TEST_F(OneJobInstallTest, TheNextComponentsSourcesAreCopiedWhileTheFirstCompileRuns) {
  const std::string gdi_plus_unit =
      TDxInstaller::GetInstallSourcesDir(Installer().InstallFileDir()) + "/dxGDIPlus.pas";
  std::vector<std::string> held_at;
  bool copied_while_held = false;
  Installer().SetOnUpdateCompiling([&](const std::vector<std::string>& texts) {
    if (texts.empty() || !held_at.empty()) return;
    held_at = texts;
    // Bounded, so that a run whose copies wait for this thread fails rather than hangs.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(copied_while_held = FileExists(gdi_plus_unit)) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  Installer().Install({ide_});
  EXPECT_EQ(held_at, std::vector<std::string>{"Win32 > dxCoreRS25"});
  EXPECT_TRUE(copied_while_held);
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(Recorder().Count("Finished!"), 1u);
}

// A stop asked for while a compile runs keeps the next one from starting: the
// run ends at the next stop check with no compiler run beyond those reported.
TEST_F(OneJobInstallTest, AStopAskedForDuringACompileStartsNoOtherCompile) {
  bool asked = false;
  Recorder().on_state_text = [&](const std::string& text) {
    if (asked || !text.starts_with("Compiling package")) return;
    asked = true;
    std::thread window([&] { Installer().Stop(); });
    window.join();
  };
  EXPECT_THROW(Installer().Install({ide_}), SilentAbort);
  EXPECT_EQ(Recorder().Count("Compilation success"), 1u);
  EXPECT_EQ(CompilerRuns(CompilerLog()), 1u);
}

// A stop that the stop check's hook will pass on (a Ctrl+C at the command
// line) keeps the next compile from starting as well.
TEST_F(OneJobInstallTest, AStopPendingForTheStopChecksHookStartsNoOtherCompile) {
  bool pending = false;
  Recorder().on_state_text = [&](const std::string& text) {
    if (text.starts_with("Compiling package")) pending = true;
  };
  Installer().SetStopPending([&] { return pending; });
  Installer().SetProcessMessages([&] {
    if (pending) Installer().Stop();
  });
  EXPECT_THROW(Installer().Install({ide_}), SilentAbort);
  EXPECT_EQ(Recorder().Count("Compilation success"), 1u);
  EXPECT_EQ(CompilerRuns(CompilerLog()), 1u);
}

// A stop while a compiled package is reported, when the next compile has
// begun: that compile ends, and nothing of it is reported or registered.
TEST_F(OneJobInstallTest, AStopWhileAPackageIsReportedLeavesTheNextCompileUnreported) {
  bool stopped = false;
  Installer().SetOnPackageDone(
      [&](TJclBorRADToolInstallation*, const std::string&, TJclBDSPlatform, PackageOutcome) {
        if (stopped || compiling_.empty()) return;
        stopped = true;
        Installer().Stop();
      });
  EXPECT_THROW(Installer().Install({ide_}), SilentAbort);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(CompilerRuns(CompilerLog()), 2u) << "the compile under way ran to its end";
  EXPECT_EQ(Recorder().Count("Compilation success"), 1u);
  const std::vector<std::string>& lines = Recorder().Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Stopped.", "Finished!"}));
}

}  // namespace
}  // namespace quaystone::testing
