/*
 * Expands short 8.3 names in a path to their long form; if Windows cannot, as when the file does
 * not exist, the path comes back unchanged.
 */
#include "platform/long_path.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

std::string LongPathName(std::string_view path) {
  const std::wstring wide = win32::Widen(path);
  const DWORD size = ::GetLongPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return std::string(path);
  std::wstring long_name(size, L'\0');
  const DWORD written = ::GetLongPathNameW(wide.c_str(), long_name.data(), size);
  if (written == 0 || written >= size) return std::string(path);
  long_name.resize(written);
  return win32::Narrow(long_name);
}

}  // namespace quaystone
