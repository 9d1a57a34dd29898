/*
 * Ignores the passed argument count and array and splits the process's own Unicode command line.
 */
#include "platform/program_arguments.h"
#include "platform/win32/windows_api.h"
#include "platform/windows_command_line.h"

namespace quaystone {

std::vector<std::string> ProgramArguments(int, char**) {
  return SplitWindowsCommandLine(win32::Narrow(::GetCommandLineW()));
}

}  // namespace quaystone
