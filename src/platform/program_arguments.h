#pragma once

#include <string>
#include <vector>

namespace quaystone {

// The program's arguments, its own name first, in UTF-8. On Windows they are
// read from the wide command line: argv holds them in the ANSI code page,
// which loses every letter outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace quaystone
