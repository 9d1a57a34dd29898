#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

// RAD Studio 10.2 with Win64 on; the design-time package of the core fails
// to compile when named.
class InstallFailuresTest : public EngineTest {
 protected:
  TJclBorRADToolInstallation* Prepare(std::vector<std::string> failing_packages = {}) {
    return CreateRadStudio102WithWin64(std::move(failing_packages));
  }

  std::size_t IndexOf(const std::string& line) {
    const Lines& lines = Recorder().Lines();
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
};

const std::string kFailingSource =
    NativePath("<root>/machine/DevExpress VCL/ExpressCore Library/Packages/dcldxCoreRS25.dpk");

TEST_F(InstallFailuresTest, AFailedCompileThatTheUserPassesOverReportsOneErrorAndTheRunGoesOn) {
  TJclBorRADToolInstallation* ide = Prepare({"dcldxCore"});
  // What the progress window would read once the error is reported.
  std::optional<TDxInstallerState> state_after_error;
  bool error_seen = false;
  Recorder().on_state_text = [&](const std::string& text) {
    if (error_seen && !state_after_error) state_after_error = Installer().State();
    if (text == "Error.") {
      EXPECT_EQ(Installer().State(), dxisError);
      error_seen = true;
    }
  };
  Installer().Install({ide});

  EXPECT_EQ(Recorder().Count("Error."), 1u);
  const Lines lines = Recorder().EngineLines();
  const auto failure = std::find(lines.begin(), lines.end(), "Compiling package " + kFailingSource);
  ASSERT_NE(failure, lines.end());
  // No registration for a package that did not compile.
  EXPECT_EQ(Lines(failure + 1, failure + 3), (Lines{"Compilation failure", "Error."}));
  EXPECT_EQ(lines.back(), "Finished!");
  EXPECT_EQ(state_after_error, dxisRunning);
  EXPECT_EQ(Installer().State(), dxisNormal);
  // The rest is built and the IDE is wired as usual.
  EXPECT_EQ(FolderEntries(ide->GetBPLOutputPath(bpWin32)),
            (Lines{"Win64/", "dxCoreRS25.bpl", "dxGDIPlusRS25.bpl"}));
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), Machine().vendor_folder);
  for (const std::string& entry : UserValues(ide, "Known Packages")) {
    EXPECT_EQ(entry.find("dcldxCore"), std::string::npos) << entry;
  }
}

// "Error." answered with Stop: the run ends at the next package step, the
// Win64 step of the same package, and nothing after it happens.
TEST_F(InstallFailuresTest, AFailedCompileAnsweredWithStopEndsTheRunAtTheNextPackageStep) {
  TJclBorRADToolInstallation* ide = Prepare({"dxCore"});
  Installer().SetJobs(1);  // the stop points of the sequential run
  Recorder().on_state_text = [&](const std::string& text) {
    if (text == "Error.") Installer().Stop();
  };
  EXPECT_THROW(Installer().Install({ide}), SilentAbort);

  const Lines lines = Recorder().EngineLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"Compilation failure", "Error.", "Stopped.", "Finished!"}));
  EXPECT_EQ(Recorder().Count("Error."), 1u);
  EXPECT_EQ(Installer().State(), dxisNormal);
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), std::nullopt);
  EXPECT_EQ(PathList(ide, IdePathList::LibrarySearch, bpWin32).option_file->find("Library"),
            std::string::npos);
}

// Stop pressed while the compiler runs: the compile ends and is logged, then
// the next stop check ends the run.
// No front end calls Stop mid-step today; kept because Stop's contract holds
// for a call at any moment of a run (any event handler may make it).
TEST_F(InstallFailuresTest, StopDuringACompileTakesEffectAtTheNextStopCheck) {
  TJclBorRADToolInstallation* ide = Prepare();
  Installer().SetJobs(1);  // the stop points of the sequential run
  bool stopped = false;
  Recorder().on_state_text = [&](const std::string& text) {
    if (!stopped && text.starts_with("Embarcadero Delphi for Win32 compiler")) {
      stopped = true;
      Installer().Stop();
      Installer().Stop();  // a second press changes nothing
    }
  };
  EXPECT_THROW(Installer().Install({ide}), SilentAbort);

  const Lines& lines = Recorder().Lines();
  const std::size_t stop = IndexOf("Stopped.");
  ASSERT_LT(stop, lines.size());
  EXPECT_TRUE(lines[stop - 1].starts_with("Embarcadero Delphi for Win32 compiler"));
  EXPECT_EQ(Recorder().Count("Stopped."), 1u);
  EXPECT_EQ(lines.end()[-2], "Compilation success");
  EXPECT_EQ(lines.back(), "Finished!");
  EXPECT_GT(IndexOf("Compilation success"), stop + 1);  // the compiler's own lines went on
  EXPECT_EQ(Recorder().Count(
                std::string("step RAD Studio 10.2 | ExpressCore Library | Install Package | Win64 > ") +
                NativePath("<root>/machine/DevExpress VCL/ExpressCore Library/Packages/dxCoreRS25.dpk")),
            0u);
  EXPECT_TRUE(FileExists(ide->GetBPLOutputPath(bpWin32) + "/dxCoreRS25.bpl"));
}

// The IDE's compiler vanished after detection: the error ends the run and
// reaches the caller, and a later run works again.
TEST_F(InstallFailuresTest, AnErrorOfTheIdeEndsTheRunAndTheInstallerCanRunAgain) {
  TJclBorRADToolInstallation* ide = Prepare();
  const std::string compiler = Machine().ide_roots[0] + "bin/dcc32.exe";
  std::filesystem::rename(ToFsPath(compiler), ToFsPath(compiler + ".away"));

  try {
    Installer().Install({ide});
    ADD_FAILURE() << "the run did not fail";
  } catch (const quaystone::Error& error) {
    EXPECT_STREQ(error.what(), "dcc32.exe not found");
  }
  EXPECT_EQ(Installer().State(), dxisNormal);
  EXPECT_EQ(Recorder().Count("Finished!"), 0u);
  EXPECT_EQ(Recorder().Lines().back(),
            "step RAD Studio 10.2 | ExpressCore Library | Install Package | Win32 > " +
                NativePath("<root>/machine/DevExpress VCL/ExpressCore Library/Packages/dxCoreRS25.dpk"));

  std::filesystem::rename(ToFsPath(compiler + ".away"), ToFsPath(compiler));
  Recorder().Clear();
  Installer().Install({ide});
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(Recorder().Lines().back(), "Finished!");
  EXPECT_EQ(UserValue(ide, "Environment Variables", "DXVCL"), Machine().vendor_folder);
}

}  // namespace
}  // namespace quaystone::testing
