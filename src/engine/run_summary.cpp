/*
 * Turns the counts and failures of a finished run into the text that a front end shows.
 * SummaryLines builds the whole report, taking its first line from RunVerdict and its time from
 * DurationText, and RunVerdict words the failures with PackagesFailedText. The functions only read
 * the RunSummary and keep no state between calls, so they can be called in any order.
 */
#include "engine/run_summary.h"

#include <algorithm>
#include <cstdio>

#include "ide/dx_ide.h"

namespace quaystone {
namespace {

// Text longer than width comes back whole, so a long cell pushes the rest of its row to the right.
// The sizes are compared before they are subtracted because they are unsigned: 5 - 8 would wrap to
// a huge count of spaces.
std::string PaddedRight(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

std::string PackagesFailedText(int count) {
  return std::to_string(count) + (count == 1 ? " package failed" : " packages failed");
}

int RunSummary::FailedCount() const {
  int count = 0;
  for (const PlatformTally& tally : tallies) count += tally.failed;
  return count;
}

std::string RunVerdict(const RunSummary& summary) {
  const int failed = summary.FailedCount();
  switch (summary.end) {
    case RunEnd::Finished:
      return failed == 0 ? "done" : PackagesFailedText(failed);
    case RunEnd::Stopped:
      return failed == 0 ? "stopped" : "stopped; " + PackagesFailedText(failed);
    case RunEnd::Failed:
      // Failed is worded after the switch, so that the function also returns a text for a value
      // outside the enumerators.
      break;
  }
  return failed == 0 ? "ended by an error" : "ended by an error; " + PackagesFailedText(failed);
}

std::string DurationText(std::chrono::milliseconds duration) {
  // A negative duration counts as zero, and the division drops the part of a second: 3723999 ms
  // gives 3723 s, which splits into 1 hour, 2 minutes and 3 seconds, "1:02:03".
  const long long total = std::max<long long>(duration.count(), 0) / 1000;
  const long long hours = total / 3600;
  const long long minutes = total / 60 % 60;
  const long long seconds = total % 60;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
  }
  return text;
}

std::vector<std::string> SummaryLines(const RunSummary& summary) {
  std::vector<std::string> lines{"Summary: " + RunVerdict(summary)};
  if (!summary.tallies.empty()) {
    // The width of the heading "IDE", which the column keeps when the names are shorter.
    std::size_t ide_width = 3;
    for (const PlatformTally& tally : summary.tallies) ide_width = std::max(ide_width, tally.ide.size());
    auto row = [&](const std::string& ide, const std::string& platform, const std::string& compiled,
                   const std::string& failed, const std::string& held_back) {
      // The count columns are wider than their headings (9 for the 8 letters of "compiled"), which
      // keeps the headings apart although "Platform" fills its own column.
      return PaddedRight(ide, ide_width) + "  " + PaddedRight(platform, 8) + PaddedLeft(compiled, 9) +
             PaddedLeft(failed, 8) + PaddedLeft(held_back, 11);
    };
    lines.push_back(row("IDE", "Platform", "compiled", "failed", "held back"));
    for (const PlatformTally& tally : summary.tallies) {
      // The enum value is the index into DxIDEPlatformNames, so the names there must stay in the
      // order of the enumerators.
      lines.push_back(row(tally.ide, DxIDEPlatformNames[tally.platform], std::to_string(tally.compiled),
                          std::to_string(tally.failed), std::to_string(tally.held_back)));
    }
  }
  if (!summary.failed_packages.empty()) {
    lines.emplace_back("Failed packages:");
    for (const FailedPackage& failed : summary.failed_packages) {
      lines.push_back("  " + failed.ide + " " + DxIDEPlatformNames[failed.platform] + " " + failed.package +
                      ": " + failed.first_error_line);
    }
  }
  lines.push_back("Time taken: " + DurationText(summary.elapsed));
  if (!summary.log_location.empty()) lines.push_back("Log: " + summary.log_location);
  return lines;
}

}  // namespace quaystone
