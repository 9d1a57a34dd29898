// quaystone-cli: the command line beside the desktop program.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/console.h"
#include "platform/program_arguments.h"
#include "platform/stop_requests.h"

// Prepares the process and hands over to RunCli, whose answer is the exit code. The stop handler
// goes in first, so that a stop request during the rest of the setup is already handled. The
// program's own name is dropped from the arguments, and an empty list stays empty.
int main(int argc, char** argv) {
  quaystone::InstallStopRequestHandler();
  quaystone::CliEnvironment environment;
  quaystone::UseUtf8ForConsoleOutput();
  environment.error_is_terminal = quaystone::StandardErrorIsTerminal();
  environment.output_is_terminal = quaystone::StandardOutputIsTerminal();
  environment.stop_requested = quaystone::StopRequested;
  const std::vector<std::string> all_arguments = quaystone::ProgramArguments(argc, argv);
  const std::vector<std::string> args(all_arguments.begin() + (all_arguments.empty() ? 0 : 1),
                                      all_arguments.end());
  return quaystone::RunCli(args, std::cout, std::cerr, environment);
}
