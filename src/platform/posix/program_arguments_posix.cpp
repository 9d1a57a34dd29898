#include "platform/program_arguments.h"

namespace quaystone {

// The arguments are the bytes given, which by convention are UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace quaystone
