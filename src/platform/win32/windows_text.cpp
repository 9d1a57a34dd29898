/*
 * Converts text, error codes and paths between the program's UTF-8 and the UTF-16 of Windows. The
 * conversions and FilePath call the system twice, first for the size and then to fill a string of
 * that size; ErrorMessage and FilePath build on the conversions.
 */
#include <cwctype>

#include "platform/win32/windows_api.h"

namespace quaystone::win32 {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The explicit length means the view needs no terminating zero and none is counted in the
  // result.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), narrow.data(), size,
                        nullptr, nullptr);
  return narrow;
}

std::string ErrorMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer and stores its address, hence the cast and the LocalFree
  // below. Placeholders such as %1 stay as text, since no arguments are given.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  while (!text.empty() && (std::iswspace(text.back()) || text.back() == L'.')) text.pop_back();
  const std::string code = "error " + std::to_string(error);
  // Code 5 gives "Access is denied (error 5)" on an English system.
  return text.empty() ? code : Narrow(text) + " (" + code + ")";
}

std::wstring FilePath(std::string_view utf8) {
  std::wstring path = Widen(utf8);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  // MAX_PATH counts the terminating zero; folders must leave room for an 8.3 name.
  if (path.size() < MAX_PATH - 12 || path.starts_with(L"\\\\?\\")) return path;
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  // The first call counted the terminating zero, the second does not, so this drops it.
  full.resize(written);
  // "\\server\share\a" becomes "\\?\UNC\server\share\a".
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace quaystone::win32
