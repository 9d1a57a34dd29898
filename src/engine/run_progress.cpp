/*
 * Keeps the count of a run's compiles from the events fed to it, and derives the percentage, the
 * time left and the final summary from that count. PlannedCompiles gives the expected numbers,
 * which the constructor adds up. UpdateProgress opens a step, UpdateProgressState collects its log
 * lines, and PackageDone settles a package, so PackageDone has to come before the next step clears
 * those lines.
 */
#include "engine/run_progress.h"

#include <algorithm>

#include "engine/install_plan.h"

namespace quaystone {
namespace {

// Compared exactly with the Task text of the event: another wording would leave the platform empty
// and the compile clock unstarted.
constexpr const char* kInstallPackageTask = "Install Package";

// The compiler's error lines: "Unit.pas(12) Error: E2003 ...", "File.dpk(3)
// Fatal: F1026 ...", and the "error E2003" form of the build engines.
bool IsErrorLine(const std::string& line) {
  // The colons and spaces keep a summary such as "0 errors" from matching, while "Unit.pas(12):
  // error E2003" matches through ": error ".
  for (const char* mark : {"Error:", "Fatal:", ": error ", ": fatal "}) {
    if (line.find(mark) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::vector<PlatformTally> PlannedCompiles(TDxInstaller& installer, const TDxIDEArray& IDEArray) {
  std::vector<PlatformTally> tallies;
  for (TJclBorRADToolInstallation* IDE : IDEArray) {
    const std::vector<InstallStep> plan = BuildInstallPlan(
        {installer.GetComponents(IDE), installer.GetOptions(IDE), installer.GetThirdPartyComponents(IDE)});
    for (const TJclBDSPlatform platform : {bpWin32, bpWin64}) {
      PlatformTally tally{IDE->Name(), platform};
      // Steps of other kinds are in the plan too, but are not counted as compiles.
      tally.planned = static_cast<int>(std::count_if(plan.begin(), plan.end(), [&](const InstallStep& step) {
        return step.platform == platform &&
               (step.kind == InstallStepKind::Candidate || step.kind == InstallStepKind::Cycle);
      }));
      if (tally.planned > 0) tallies.push_back(tally);
    }
  }
  return tallies;
}

// Members are initialised in the order of their declaration, so clock_ must stay declared before
// start_, which calls it.
RunProgress::RunProgress(std::vector<PlatformTally> planned, Clock clock)
    : clock_(std::move(clock)), start_(clock_()), tallies_(std::move(planned)) {
  for (const PlatformTally& tally : tallies_) total_ += tally.planned;
}

void RunProgress::UpdateProgress(const std::string& ide_name, const std::string& Task,
                                 const std::string& Target) {
  ide_name_ = ide_name;
  step_lines_.clear();
  platform_name_.clear();
  if (Task != kInstallPackageTask) return;
  // Set once, so the time spent before the first compile does not slow the pace that Left works
  // from.
  if (!first_compile_) first_compile_ = clock_();
  // The target is the platform's name, " > " and the package source.
  platform_name_ = Target.substr(0, Target.find(" > "));
}

void RunProgress::UpdateProgressState(const std::string& StateText) { step_lines_.push_back(StateText); }

void RunProgress::PackageDone(const std::string& ide_name, const std::string& package_name,
                              TJclBDSPlatform platform, PackageOutcome outcome) {
  PlatformTally& tally = TallyOf(ide_name, platform);
  switch (outcome) {
    case PackageOutcome::Compiled:
      ++tally.compiled;
      break;
    case PackageOutcome::Failed:
      ++tally.failed;
      failed_packages_.push_back({ide_name, platform, package_name, FirstErrorLine()});
      break;
    case PackageOutcome::HeldBack:
      ++tally.held_back;
      break;
  }
  ++done_;
  // A compile that the plan did not foresee still counts, so that N never passes M.
  if (tally.Decided() > tally.planned) {
    // A row that TallyOf has just added has 0 planned, so its first package raises both it and the
    // total by 1.
    ++tally.planned;
    ++total_;
  }
}

int RunProgress::Failed() const { return static_cast<int>(failed_packages_.size()); }

int RunProgress::Percent() const {
  if (total_ <= 0) return 0;
  // The division drops the fraction: 2 of 3 gives 66.
  return std::min(100, done_ * 100 / total_);
}

std::chrono::milliseconds RunProgress::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_);
}

std::optional<std::chrono::milliseconds> RunProgress::Left() const {
  // Also keeps the division below from dividing by zero.
  if (!first_compile_ || done_ <= 0) return std::nullopt;
  if (done_ >= total_) return std::chrono::milliseconds(0);
  const auto compiling = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - *first_compile_);
  // With 3 of 12 decided after 60 s, 60000 * 9 / 3 gives 180000 ms left.
  return compiling * (total_ - done_) / done_;
}

RunSummary RunProgress::Summary(RunEnd end, std::string log_location) const {
  RunSummary summary;
  summary.tallies = tallies_;
  summary.failed_packages = failed_packages_;
  summary.elapsed = Elapsed();
  summary.end = end;
  summary.log_location = std::move(log_location);
  return summary;
}

PlatformTally& RunProgress::TallyOf(const std::string& ide, TJclBDSPlatform platform) {
  const auto found = std::find_if(tallies_.begin(), tallies_.end(), [&](const PlatformTally& tally) {
    return tally.ide == ide && tally.platform == platform;
  });
  if (found != tallies_.end()) return *found;
  // Adding a row can move the others in memory, so a reference returned earlier must not be kept
  // across calls.
  tallies_.push_back({ide, platform});
  return tallies_.back();
}

std::string RunProgress::FirstErrorLine() const {
  const auto found = std::find_if(step_lines_.begin(), step_lines_.end(), IsErrorLine);
  if (found != step_lines_.end()) return *found;
  // Without a recognised error line, the last line logged in the step stands in, or an empty text
  // when there is none.
  return step_lines_.empty() ? std::string() : step_lines_.back();
}

}  // namespace quaystone
