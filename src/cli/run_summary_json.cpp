/*
 * Turns the summary of an ended run into one JSON object. RunSummaryDocument first builds the two
 * arrays, compiles and failed packages, from the summary's lists, then moves them into the object
 * beside the scalar fields. The ordered JSON type keeps the keys in the order written here.
 */
#include "cli/run_summary_json.h"

#include "engine/run_undo_hint.h"
#include "ide/dx_ide.h"

namespace quaystone {
namespace {

// Gives an absent text as null, so that a reader of the JSON need not treat an empty string as a
// special case.
nlohmann::ordered_json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

// A run that reached its end still counts as "package errors" when at least one package failed.
// Failed leaves the switch for the return below it, which also gives any value outside the enum a
// name.
const char* ResultName(const RunSummary& summary) {
  switch (summary.end) {
    case RunEnd::Finished:
      return summary.FailedCount() > 0 ? "package errors" : "done";
    case RunEnd::Stopped:
      return "stopped";
    case RunEnd::Failed:
      break;
  }
  return "failed";
}

}  // namespace

nlohmann::ordered_json RunSummaryDocument(RunKind kind, const RunSummary& summary, int exit_code,
                                          const std::string& log_file, const std::string& run_journal) {
  nlohmann::ordered_json compiles = nlohmann::ordered_json::array();
  for (const PlatformTally& tally : summary.tallies) {
    compiles.push_back({{"ide", tally.ide},
                        {"platform", DxIDEPlatformNames[tally.platform]},
                        {"planned", tally.planned},
                        {"compiled", tally.compiled},
                        {"failed", tally.failed},
                        {"held_back", tally.held_back}});
  }
  nlohmann::ordered_json failed = nlohmann::ordered_json::array();
  for (const FailedPackage& package : summary.failed_packages) {
    failed.push_back({{"ide", package.ide},
                      {"platform", DxIDEPlatformNames[package.platform]},
                      {"package", package.package},
                      {"first_error_line", package.first_error_line}});
  }
  // The count is cast to double before the division, so fractions survive: a count of 1500 gives
  // 1.5, not 1. The arrays are moved because nothing reads them afterwards. An empty restore
  // command becomes null, like an empty log file or run id.
  return {{"command", kind == RunKind::Install ? "install" : "uninstall"},
          {"result", ResultName(summary)},
          {"summary", RunVerdict(summary)},
          {"exit_code", exit_code},
          {"elapsed_seconds", static_cast<double>(summary.elapsed.count()) / 1000.0},
          {"log_file", TextOrNull(log_file)},
          {"compiles", std::move(compiles)},
          {"failed_packages", std::move(failed)},
          {"run_id", TextOrNull(run_journal)},
          {"restore_command", TextOrNull(UndoRunCommand(summary.end, run_journal))}};
}

}  // namespace quaystone
