#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/dx_installer.h"
#include "engine/run_summary.h"

namespace quaystone {

// The planned compiles of an Install over IDEArray with the components and
// options that the installer holds now, per IDE and platform (rows without a
// compile left out); a package held back counts, as its turn comes.
std::vector<PlatformTally> PlannedCompiles(TDxInstaller& installer, const TDxIDEArray& IDEArray);

// Counts a run's compiles as the installer's events report them: how many of
// the planned ones are decided (compiled, failed or held back), per IDE and
// platform, the IDE and platform of the step at hand, the time taken and an
// estimate of the time left. Both front ends feed it the events and show what
// it counts.
class RunProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The run begins now, by clock. planned: PlannedCompiles, empty for an uninstall.
  explicit RunProgress(std::vector<PlatformTally> planned, Clock clock = std::chrono::steady_clock::now);

  // The installer's events, with the IDE's name for the IDE.
  void UpdateProgress(const std::string& ide_name, const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);
  void PackageDone(const std::string& ide_name, const std::string& package_name, TJclBDSPlatform platform,
                   PackageOutcome outcome);

  int Total() const { return total_; }
  int Done() const { return done_; }
  int Failed() const;
  // 0 to 100; 0 while nothing is planned.
  int Percent() const;
  // The IDE of the step at hand; empty before the first step.
  const std::string& IDEName() const { return ide_name_; }
  // The platform of the compile at hand ("Win32"); empty while the step compiles nothing.
  const std::string& PlatformName() const { return platform_name_; }
  std::chrono::milliseconds Elapsed() const;
  // From the pace of the compiles so far; none before the first is decided.
  std::optional<std::chrono::milliseconds> Left() const;
  const std::vector<PlatformTally>& Tallies() const { return tallies_; }

  RunSummary Summary(RunEnd end, std::string log_location) const;

 private:
  PlatformTally& TallyOf(const std::string& ide, TJclBDSPlatform platform);
  std::string FirstErrorLine() const;

  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::optional<std::chrono::steady_clock::time_point> first_compile_;
  std::vector<PlatformTally> tallies_;
  std::vector<FailedPackage> failed_packages_;
  std::vector<std::string> step_lines_;  // the log lines since the last step began
  std::string ide_name_;
  std::string platform_name_;
  int total_ = 0;
  int done_ = 0;
};

}  // namespace quaystone
