#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// The exit codes of quaystone-cli.
enum CliExitCode {
  ExitDone = 0,
  ExitPackageErrors = 1,
  ExitBadUsage = 2,
  ExitIDERunning = 3,
  ExitStoppedOrFailed = 4
};

// What the command line takes from the process it runs in; tests give their own.
struct CliEnvironment {
  // The progress indicator is drawn on the error stream only when it is a terminal.
  bool error_is_terminal = false;
  // Asked at every stop check of a run; true requests a stop (Ctrl+C).
  std::function<bool()> stop_requested;
  // The registry to detect the IDEs in; empty means OpenMachineRegistry.
  std::function<std::unique_ptr<Registry>()> open_registry;
};

// Runs one command line (the arguments after the program name) and answers its
// exit code. Output goes to out, messages and the progress indicator to err.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment = {});

}  // namespace quaystone
