#include "cli/stop_signal.h"

#include <csignal>
#include <cstdlib>

namespace quaystone {
namespace {

volatile std::sig_atomic_t stop_requested = 0;

// Only what a signal handler may do: set a flag, or end the process.
extern "C" void OnInterrupt(int signal_number) {
  if (stop_requested) std::_Exit(130);
  stop_requested = 1;
  // Where the handler resets to the default on delivery, arm it again.
  std::signal(signal_number, OnInterrupt);
}

}  // namespace

void InstallStopRequestHandler() {
  stop_requested = 0;
  std::signal(SIGINT, OnInterrupt);
}

bool StopRequested() { return stop_requested != 0; }

}  // namespace quaystone
