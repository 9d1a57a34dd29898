/*
 * Reads an environment variable as UTF-16, growing the buffer until it fits; an unset variable and
 * an empty one both give an empty string.
 */
#include "platform/environment.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

// Windows itself matches variable names without regard to case.
std::string GetProcessVariable(std::string_view name) {
  const std::wstring wide_name = win32::Widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD size =
        ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (size == 0) return {};
    if (size < value.size()) {
      value.resize(size);
      return win32::Narrow(value);
    }
    // Here size includes the terminating null: a value of 300 characters returns 301, and the next
    // call returns 300, which fits.
    value.resize(size);
  }
}

}  // namespace quaystone
