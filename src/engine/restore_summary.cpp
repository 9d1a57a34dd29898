/*
 * Turns the report of a restore into lines of text for the user. RestoreSummaryLines joins a
 * heading, the counts, the lines that need attention and the notes, and the two functions it calls
 * for the middle parts can also be used alone. Both of these go through the IDEs in the order that
 * IdesOf gives, where an empty name stands for settings without an IDE.
 */
#include "engine/restore_summary.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quaystone {
namespace {

// RestoreChange values index arrays of this size. A new kind of change needs a higher count and a
// row at the same position in kChangeWords; a row left out at the end would hold null pointers.
constexpr std::size_t kChangeCount = 5;
constexpr const char* kOtherSettings = "Settings of no named IDE";

struct ChangeWords {
  const char* one;
  const char* many;
  const char* detail;  // after the setting in the verbose list
};

// In the order of RestoreChange.
constexpr std::array<ChangeWords, kChangeCount> kChangeWords = {{
    {"value put back", "values put back", "put back"},
    {"value removed", "values removed", "removed (the run added it)"},
    {"key removed", "keys removed", "removed (the run created it)"},
    {"option-file property put back", "option-file properties put back", "put back"},
    {"file put back", "files put back", "put back"},
}};

const ChangeWords& WordsOf(RestoreChange change) { return kChangeWords[static_cast<std::size_t>(change)]; }

std::string IdeLabel(const std::string& ide) { return ide.empty() ? kOtherSettings : ide; }

// The run's IDEs, then any other that a setting names, then the unnamed.
std::vector<std::string> IdesOf(const RestoreReport& report) {
  // Starting from the run's own IDEs gives each of them a count line, even when no setting names
  // it.
  std::vector<std::string> ides = report.ides;
  auto add = [&](const RestoredSetting& setting) {
    if (!setting.ide.empty() && std::find(ides.begin(), ides.end(), setting.ide) == ides.end())
      ides.push_back(setting.ide);
  };
  for (const RestoredSetting& setting : report.put_back) add(setting);
  for (const RestoredSetting& setting : report.left_alone) add(setting);
  const auto unnamed = [](const RestoredSetting& setting) { return setting.ide.empty(); };
  // The lambda above passes over empty names, so the unnamed group is added here, once and at the
  // end, and only if some setting needs it.
  if (std::any_of(report.put_back.begin(), report.put_back.end(), unnamed) ||
      std::any_of(report.left_alone.begin(), report.left_alone.end(), unnamed))
    ides.emplace_back();
  return ides;
}

std::string CountLine(const RestoreReport& report, const std::string& ide) {
  // Counts by kind, in the order of kChangeWords: {2, 0, 1, 0, 0} becomes "2 values put back, 1
  // key removed", with the zeros passed over and the singular used for exactly 1.
  std::array<int, kChangeCount> counts{};
  for (const RestoredSetting& setting : report.put_back) {
    if (setting.ide == ide) ++counts[static_cast<std::size_t>(setting.change)];
  }
  std::string text;
  for (std::size_t change = 0; change < kChangeCount; ++change) {
    if (counts[change] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(counts[change]) + " " +
            (counts[change] == 1 ? kChangeWords[change].one : kChangeWords[change].many);
  }
  // An IDE whose settings were all left alone also reads "nothing to put back"; those settings
  // appear among the attention lines.
  return IdeLabel(ide) + ": " + (text.empty() ? "nothing to put back" : text);
}

}  // namespace

std::vector<std::string> RestoreCountLines(const RestoreReport& report, bool verbose) {
  std::vector<std::string> lines;
  for (const std::string& ide : IdesOf(report)) {
    lines.push_back(CountLine(report, ide));
    if (!verbose) continue;
    for (const RestoredSetting& setting : report.put_back) {
      if (setting.ide == ide) lines.push_back("  " + setting.setting + ": " + WordsOf(setting.change).detail);
    }
  }
  return lines;
}

std::vector<std::string> RestoreAttentionLines(const RestoreReport& report, const std::string& force_hint) {
  std::vector<std::string> lines;
  if (!report.left_alone.empty()) {
    lines.push_back("Left alone, because they changed after the run (" + force_hint + "):");
    // Going by IDE groups the settings even if the report mixes them. An IDE with nothing left
    // alone adds no line, and no setting is lost, because IdesOf covers every name in left_alone.
    for (const std::string& ide : IdesOf(report)) {
      for (const RestoredSetting& setting : report.left_alone) {
        if (setting.ide == ide) lines.push_back("  " + IdeLabel(ide) + ": " + setting.setting);
      }
    }
  }
  if (!report.errors.empty()) {
    lines.emplace_back("Not put back, because of an error (the run can be restored again):");
    for (const std::string& error : report.errors) lines.push_back("  " + error);
  }
  return lines;
}

std::vector<std::string> RestoreSummaryLines(const RestoreReport& report, const std::string& force_hint,
                                             bool verbose) {
  std::vector<std::string> lines{"Restored the " + report.command + " run " + report.run_id + " (started " +
                                 report.started + "):"};
  // Notes do not count here: they follow at the end in either case. An error or a setting left
  // alone is enough to show the counts instead of this sentence.
  if (report.put_back.empty() && report.left_alone.empty() && report.errors.empty()) {
    lines.emplace_back("  Every setting was already as before the run.");
  } else {
    // Indented below the heading, so the verbose details, which bring two spaces of their own, end
    // up four deep. The attention lines and notes that follow stay at the margin.
    for (const std::string& line : RestoreCountLines(report, verbose)) lines.push_back("  " + line);
  }
  for (std::string& line : RestoreAttentionLines(report, force_hint)) lines.push_back(std::move(line));
  for (const std::string& note : report.notes) lines.push_back(note);
  return lines;
}

}  // namespace quaystone
