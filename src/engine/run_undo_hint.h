#pragma once

#include <string>

#include "engine/run_summary.h"

namespace quaystone {

// The front end that shows a run's end, for the way it names the restore.
enum class RunFrontEnd { CommandLine, Desktop };

// The line that ends a run which the user stopped or an error ended after it
// had changed settings: how to undo what it changed. run_journal is the run's
// journal id (TDxInstaller::LastRunJournal), empty when the run changed
// nothing; then, and for a run that went to its end, there is no line (empty).
std::string UndoRunLine(RunEnd end, const std::string& run_journal, RunFrontEnd front_end);

}  // namespace quaystone
