#include <signal.h>
#include <unistd.h>

#include <array>

#include "platform/stop_requests.h"

namespace quaystone {
namespace {

volatile sig_atomic_t stop_requested = 0;

// Only what a signal handler may do: set a flag, or end the process.
extern "C" void OnStopSignal(int signal_number) {
  if (stop_requested) ::_exit(128 + signal_number);
  stop_requested = 1;
}

}  // namespace

void InstallStopRequestHandler() {
  stop_requested = 0;
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  // Restarted calls keep the run's reads and waits going; the run sees the
  // request at its next stop check.
  stop.sa_flags = SA_RESTART;
  for (const int signal_number : std::array{SIGINT, SIGTERM, SIGHUP})
    ::sigaction(signal_number, &stop, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopRequested() { return stop_requested != 0; }

}  // namespace quaystone
