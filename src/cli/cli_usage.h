#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// The program's help: its commands and exit codes.
std::string ProgramUsage();
// One command's help; empty for a name that is no command.
std::string CommandUsage(std::string_view command);

}  // namespace quaystone
