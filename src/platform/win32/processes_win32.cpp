#include "platform/processes.h"
#include "platform/win32/windows_api.h"
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace quaystone {
namespace {

// The full path of the process's image; empty when this user may not query it.
// QueryFullProcessImageNameW answers for 32- and 64-bit processes alike.
std::string ImagePathOf(DWORD process_id) {
  win32::Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process.valid()) return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(path.size());
    if (::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
      path.resize(size);
      return win32::Narrow(path);
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() > 32768) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::vector<std::string> RunningExecutablePaths() {
  std::vector<std::string> paths;
  win32::Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.valid()) return paths;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == 0) continue;  // the idle process has no image
    std::string path = ImagePathOf(entry.th32ProcessID);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessIsRunning(std::uint32_t process_id) {
  win32::Handle process(::OpenProcess(SYNCHRONIZE, FALSE, process_id));
  if (!process.valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace quaystone
