#pragma once

#include <chrono>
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
  // The progress line is redrawn in place on the error stream when it is a
  // terminal, else written as plain lines.
  bool error_is_terminal = false;
  // Whether the log on standard output shares that terminal, so that the line
  // must make way for each log line; a log that goes to a file leaves it be.
  bool output_is_terminal = true;
  // The time of the progress display and the run's summary; empty means the steady clock.
  std::function<std::chrono::steady_clock::time_point()> clock;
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
