#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

namespace quaystone::bench {

// The compiler runs that the simulator recorded in its DCCSIM_LOG file, one
// JSON line each ({"cwd": ..., "argv": [...]}), as commands that launch the
// same program with the same arguments in the same folder. Raises an Error
// naming the file and line that cannot be read.
std::vector<ProcessCommand> ReadCompilerInvocations(const std::string& log_file);

}  // namespace quaystone::bench
