#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cli/run_kind.h"
#include "engine/run_summary.h"

namespace quaystone {

// The document of `install --json` and `uninstall --json`, printed once the
// run is over; src/cli/README.md describes its fields, which stay stable.
// log_file: the --log file, empty when none was given; run_journal: the id of
// the journal that the run left, empty when it changed nothing.
nlohmann::ordered_json RunSummaryDocument(RunKind kind, const RunSummary& summary, int exit_code,
                                          const std::string& log_file, const std::string& run_journal);

}  // namespace quaystone
