#include <atomic>

#include "platform/stop_requests.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

std::atomic<bool> stop_requested{false};

// The console runs this on a thread of its own.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (stop_requested.exchange(true)) ::ExitProcess(130);
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the process as soon as this handler returns; waiting
      // here lets the run reach its next stop check and end as a stop does
      // (the main thread's exit ends this thread), within the time the
      // system grants.
      ::Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallStopRequestHandler() {
  stop_requested = false;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool StopRequested() { return stop_requested; }

}  // namespace quaystone
