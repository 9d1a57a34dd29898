#include "platform/console.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

// The run-time's isatty also says yes for the null device; only a console
// has a console mode.
bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void UseUtf8ForConsoleOutput() { ::SetConsoleOutputCP(CP_UTF8); }

}  // namespace quaystone
