// quaystone-cli: the command line beside the desktop program.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/stop_signal.h"

int main(int argc, char** argv) {
  quaystone::InstallStopRequestHandler();
  quaystone::CliEnvironment environment;
  environment.error_is_terminal = isatty(fileno(stderr)) != 0;
  environment.stop_requested = quaystone::StopRequested;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quaystone::RunCli(args, std::cout, std::cerr, environment);
}
