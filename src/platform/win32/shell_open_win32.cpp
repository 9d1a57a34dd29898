#include <string>

#include "base/error.h"
#include "platform/shell_open_system.h"
#include "platform/win32/windows_api.h"
// After windows.h, whose types it uses.
#include <shellapi.h>

namespace quaystone::shell_open_system {

void Open(std::string_view target, std::uintptr_t owner_window) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Errors come back to the caller, which shows them, instead of in a box of
  // the shell's own.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = reinterpret_cast<HWND>(owner_window);
  info.lpVerb = L"open";
  const std::wstring file = win32::Widen(target);
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info)) {
    throw Error("Cannot open " + std::string(target) + ": " + win32::ErrorMessage(::GetLastError()));
  }
}

}  // namespace quaystone::shell_open_system
