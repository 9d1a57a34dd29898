#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "installations/installation_types.h"

namespace quaystone {

// "1 package failed", "3 packages failed".
std::string PackagesFailedText(int count);

// The planned compiles of one IDE and platform in a run, and how they came out.
struct PlatformTally {
  std::string ide;  // the IDE's name
  TJclBDSPlatform platform = bpWin32;
  int planned = 0;
  int compiled = 0;
  int failed = 0;
  int held_back = 0;
  int Decided() const { return compiled + failed + held_back; }
};

// A package that failed to compile or to register, with the first error
// line of its compile (or its last line when the compiler named no error).
struct FailedPackage {
  std::string ide;
  TJclBDSPlatform platform = bpWin32;
  std::string package;
  std::string first_error_line;
};

// How a run ended: it went to its end, the user stopped it, or an error
// (other than a package's) ended it.
enum class RunEnd { Finished, Stopped, Failed };

// What a front end shows once a run is over.
struct RunSummary {
  std::vector<PlatformTally> tallies;  // per IDE in run order, Win32 before Win64
  std::vector<FailedPackage> failed_packages;
  std::chrono::milliseconds elapsed{0};
  RunEnd end = RunEnd::Finished;
  std::string log_location;  // where the log is, as the front end words it; empty: not said

  int FailedCount() const;
};

// The run's outcome in a few words: "done", "1 package failed",
// "3 packages failed", "stopped", "ended by an error", the last two followed by
// "; N packages failed" when some did.
std::string RunVerdict(const RunSummary& summary);
// A duration as "0:07", "12:05" or "1:02:03" (whole seconds).
std::string DurationText(std::chrono::milliseconds duration);
// The summary as text lines: the verdict, a table of the counts per IDE and
// platform, the failed packages with their first error lines, the time taken
// and where the log is.
std::vector<std::string> SummaryLines(const RunSummary& summary);

}  // namespace quaystone
