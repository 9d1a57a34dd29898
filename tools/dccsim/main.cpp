// dccsim: the compiler simulator. Copied into an IDE's bin folder as
// dcc32.exe and dcc64.exe, it behaves, for what Quaystone uses, like the
// Delphi command-line compiler. README.md beside this file sums up what it
// does.
//
// With the environment variable DCCSIM_NO_WORK=1 it only parses its arguments,
// prints the banner and writes a package's .dcp and .bpl empty (DCCSIM_LOG is
// still appended to), so that benchmarks can time the bare launch of a
// compiler while an install still finds the binaries it registers.
//
// DCCSIM_DELAY_MS (and DCCSIM_DELAY_FILE, times per package) make each run
// take a given time first, as a real compile does.
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "compile_delay.h"
#include "driver.h"
#include "invocation_log.h"
#include "platform/environment.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  using namespace quaystone;
  const std::vector<std::string> all_arguments = ProgramArguments(argc, argv);
  if (!dccsim::LogInvocation(all_arguments)) {
    std::cerr << "dccsim: cannot append to the file that DCCSIM_LOG names\n";
  }
  // Started through PATH, argv[0] holds no folder: the program's own file
  // tells where it lies.
  std::string program_path = all_arguments.empty() ? "dcc32" : all_arguments.front();
  if (program_path.find(PathDelim) == std::string::npos) {
    program_path = GetKnownFolder(KnownFolder::Executable) + PathDelim + program_path;
  }
  const std::vector<std::string> arguments(all_arguments.begin() + (all_arguments.empty() ? 0 : 1),
                                           all_arguments.end());
  std::this_thread::sleep_for(dccsim::CompileDelay(arguments));
  const bool no_work = GetProcessVariable("DCCSIM_NO_WORK") == "1";
  const int exit_code = no_work ? dccsim::RunWithoutWork(program_path, arguments, std::cout)
                                : dccsim::RunCompiler(program_path, arguments, std::cout);
  std::cout.flush();
  return exit_code;
}
