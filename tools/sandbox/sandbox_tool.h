#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quaystone {

// quaystone-sandbox: builds a sandbox machine in the folder that the
// arguments (without the program name) name. The shell lines that point
// Quaystone at it go to out, every message to err. Answers the exit code: 0
// built, 1 the build failed, 2 bad usage or a folder refused.
int RunSandboxTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace quaystone
