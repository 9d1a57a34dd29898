#include "platform/taskbar_progress_system.h"
#include "platform/win32/windows_api.h"
// After windows_api.h, which sets the macros that windows.h reads first.
#include <shobjidl.h>

namespace quaystone::taskbar_progress_system {
namespace {

TBPFLAG Flag(TaskbarState state) {
  switch (state) {
    case TaskbarState::None:
      return TBPF_NOPROGRESS;
    case TaskbarState::Indeterminate:
      return TBPF_INDETERMINATE;
    case TaskbarState::Normal:
      return TBPF_NORMAL;
    case TaskbarState::Error:
      break;
  }
  return TBPF_ERROR;
}

}  // namespace

// The taskbar object is made for each call: the window calls a few times a
// second at most, and nothing is then held across the apartment's end.
void Show(std::uintptr_t window, const TaskbarProgress& progress) {
  const HRESULT initialized = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITaskbarList3* taskbar = nullptr;
  if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                   reinterpret_cast<void**>(&taskbar))) &&
      SUCCEEDED(taskbar->HrInit())) {
    const HWND handle = reinterpret_cast<HWND>(window);
    taskbar->SetProgressState(handle, Flag(progress.state));
    if (progress.total > 0 &&
        (progress.state == TaskbarState::Normal || progress.state == TaskbarState::Error)) {
      taskbar->SetProgressValue(handle, static_cast<ULONGLONG>(progress.done),
                                static_cast<ULONGLONG>(progress.total));
    }
  }
  if (taskbar) taskbar->Release();
  // S_FALSE: this thread had COM already, and the call still counts.
  if (SUCCEEDED(initialized)) ::CoUninitialize();
}

}  // namespace quaystone::taskbar_progress_system
