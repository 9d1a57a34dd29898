#include "engine/run_progress.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock that stands still until the test moves it.
struct ManualClock {
  std::chrono::steady_clock::time_point now{};
  RunProgress::Clock Function() {
    return [this] { return now; };
  }
};

// RAD Studio 10.2 with Win64, the small catalogue, one job and several.
class RunProgressTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  TJclBorRADToolInstallation* Prepare(std::vector<std::string> failing_packages) {
    std::filesystem::remove_all(ToFsPath(Root() + "/machine"));
    TJclBorRADToolInstallation* ide = CreateRadStudio102WithWin64(std::move(failing_packages));
    Installer().SetJobs(GetParam());
    return ide;
  }

  // Feeds progress with the installer's events, beside the recorder.
  void Attach(RunProgress& progress) {
    auto record_step = Installer().OnUpdateProgress();
    Installer().SetOnUpdateProgress(
        [record_step, &progress](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                 const std::string& Task, const std::string& Target) {
          record_step(IDE, Component, Task, Target);
          progress.UpdateProgress(IDE->Name(), Task, Target);
        });
    Recorder().on_state_text = [&progress](const std::string& text) { progress.UpdateProgressState(text); };
    Installer().SetOnPackageDone(
        [&progress](TJclBorRADToolInstallation* IDE, const std::string& name, TJclBDSPlatform platform,
                    PackageOutcome outcome) { progress.PackageDone(IDE->Name(), name, platform, outcome); });
  }
};

struct TallyText {
  std::string platform;
  int planned, compiled, failed, held_back;
  bool operator==(const TallyText&) const = default;
};
void PrintTo(const TallyText& tally, std::ostream* out) {
  *out << tally.platform << ": planned " << tally.planned << ", compiled " << tally.compiled << ", failed "
       << tally.failed << ", held back " << tally.held_back;
}

std::vector<TallyText> Texts(const std::vector<PlatformTally>& tallies) {
  std::vector<TallyText> texts;
  for (const PlatformTally& tally : tallies) {
    texts.push_back({tally.ide + " " + DxIDEPlatformNames[tally.platform], tally.planned, tally.compiled,
                     tally.failed, tally.held_back});
  }
  return texts;
}

// What the plan foresees is what the run decides; failures and what they hold
// back are counted per platform, and the uninstall that begins the install
// (whose "Unregistration failed" lines are no failures) counts nothing.
TEST_P(RunProgressTest, CountsEveryPlannedCompileByHowItCameOut) {
  struct Case {
    std::vector<std::string> failing;
    std::vector<TallyText> tallies;
    std::vector<std::string> failed;  // "platform package"
  };
  for (const Case& c : std::vector<Case>{
           {{}, {{"RAD Studio 10.2 Win32", 3, 3, 0, 0}, {"RAD Studio 10.2 Win64", 2, 2, 0, 0}}, {}},
           {{"dcldxCore"},
            {{"RAD Studio 10.2 Win32", 3, 2, 1, 0}, {"RAD Studio 10.2 Win64", 2, 2, 0, 0}},
            {"Win32 dcldxCoreRS25"}},
           {{"dxCore"},
            {{"RAD Studio 10.2 Win32", 3, 0, 1, 2}, {"RAD Studio 10.2 Win64", 2, 0, 1, 1}},
            {"Win32 dxCoreRS25", "Win64 dxCoreRS25"}},
       }) {
    SCOPED_TRACE(c.failing.empty() ? std::string("nothing fails") : c.failing.front() + " fails");
    TJclBorRADToolInstallation* ide = Prepare(c.failing);
    const std::vector<PlatformTally> planned = PlannedCompiles(Installer(), {ide});
    RunProgress progress(planned);
    Attach(progress);
    Installer().Install({ide});

    ASSERT_GT(Recorder().Count("Unregistration failed"), 0u);  // the clean install's uninstall
    EXPECT_EQ(Texts(progress.Tallies()), c.tallies);
    EXPECT_EQ(progress.Done(), progress.Total());
    EXPECT_EQ(progress.Percent(), 100);
    std::vector<std::string> failed;
    const RunSummary summary = progress.Summary(RunEnd::Finished, "");
    for (const FailedPackage& package : summary.failed_packages) {
      failed.push_back(std::string(DxIDEPlatformNames[package.platform]) + " " + package.package);
      // The compiler's line, not the engine's result line.
      EXPECT_NE(package.first_error_line.find("Fatal:"), std::string::npos) << package.first_error_line;
    }
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(summary.FailedCount(), static_cast<int>(c.failed.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, RunProgressTest, ::testing::Values(1, 4));

// The platform of the compile at hand follows the steps; other steps have none.
TEST(RunProgress, NamesTheIdeAndPlatformOfTheStepAtHand) {
  RunProgress progress({});
  EXPECT_EQ(progress.IDEName(), "");
  progress.UpdateProgress("RAD Studio 10.2", "Install Package", "Win64 > /x/dxCoreRS25.dpk");
  EXPECT_EQ(progress.IDEName(), "RAD Studio 10.2");
  EXPECT_EQ(progress.PlatformName(), "Win64");
  progress.UpdateProgress("RAD Studio 10.2", "Deleting", "Installation Files");
  EXPECT_EQ(progress.IDEName(), "RAD Studio 10.2");
  EXPECT_EQ(progress.PlatformName(), "");
}

// The time left comes from the pace of the compiles, not from the time that
// the run spent before its first compile (the uninstall).
TEST(RunProgress, EstimatesTheTimeLeftFromTheCompilesSoFar) {
  ManualClock clock;
  RunProgress progress({{"RAD Studio 10.2", bpWin32, 4}}, clock.Function());
  clock.now += seconds(100);
  progress.UpdateProgress("RAD Studio 10.2", "Install Package", "Win32 > a.dpk");
  EXPECT_EQ(progress.Left(), std::nullopt);  // no pace yet
  clock.now += seconds(10);
  progress.PackageDone("RAD Studio 10.2", "aRS25", bpWin32, PackageOutcome::Compiled);
  progress.UpdateProgress("RAD Studio 10.2", "Install Package", "Win32 > b.dpk");
  clock.now += seconds(10);
  progress.PackageDone("RAD Studio 10.2", "bRS25", bpWin32, PackageOutcome::HeldBack);
  EXPECT_EQ(progress.Elapsed(), milliseconds(120'000));
  EXPECT_EQ(progress.Left(), milliseconds(20'000));
  EXPECT_EQ(progress.Percent(), 50);
  progress.PackageDone("RAD Studio 10.2", "cRS25", bpWin32, PackageOutcome::Compiled);
  progress.PackageDone("RAD Studio 10.2", "dRS25", bpWin32, PackageOutcome::Compiled);
  EXPECT_EQ(progress.Left(), milliseconds(0));
}

}  // namespace
}  // namespace quaystone::testing
