#pragma once

#include <ostream>

#include "cli/cli.h"

namespace quaystone {

// When the last run on the machine did not end (it was killed) and was not
// restored, says so on err with the command that restores it.
void NoteUnfinishedRun(const CliEnvironment& environment, std::ostream& err);

}  // namespace quaystone
