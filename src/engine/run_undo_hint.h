#pragma once

#include <string>

#include "engine/run_summary.h"

namespace quaystone {

// The front end that shows a run's end, for the way it names the restore.
enum class RunFrontEnd { CommandLine, Desktop };

// The command line that undoes a run which the user stopped or an error ended
// after it had changed settings ("quaystone-cli restore RUN"). run_journal is
// the run's journal id (TDxInstaller::LastRunJournal), empty when the run
// changed nothing; then, and for a run that went to its end, there is none
// (empty).
std::string UndoRunCommand(RunEnd end, const std::string& run_journal);

// The line that ends such a run: how to undo what it changed; empty when
// UndoRunCommand is.
std::string UndoRunLine(RunEnd end, const std::string& run_journal, RunFrontEnd front_end);

}  // namespace quaystone
