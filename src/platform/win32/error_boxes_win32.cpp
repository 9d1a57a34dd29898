#include <cstdio>

#include "platform/error_boxes.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

namespace {

HHOOK error_box_hook = nullptr;

std::string WindowText(HWND Window) {
  wchar_t text[2048] = L"";
  GetWindowTextW(Window, text, static_cast<int>(std::size(text)));
  return win32::Narrow(text);
}

// A message box is a dialog of the system's dialog class; its text is the
// static control with the identifier 0xFFFF.
LRESULT CALLBACK EndOnErrorBox(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HCBT_ACTIVATE) {
    const HWND window = reinterpret_cast<HWND>(WParam);
    wchar_t class_name[16] = L"";
    GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
    if (std::wstring_view(class_name) == L"#32770") {
      const HWND text = GetDlgItem(window, 0xFFFF);
      std::fprintf(stderr, "%s: %s\n", WindowText(window).c_str(), text ? WindowText(text).c_str() : "");
      std::fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 1);
    }
  }
  return CallNextHookEx(error_box_hook, Code, WParam, LParam);
}

}  // namespace

void EndProgramOnErrorBoxes() {
  if (error_box_hook == nullptr)
    error_box_hook = SetWindowsHookExW(WH_CBT, EndOnErrorBox, nullptr, GetCurrentThreadId());
}

}  // namespace quaystone
