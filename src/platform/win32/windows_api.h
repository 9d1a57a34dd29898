#pragma once

// The one header of the Windows implementation that includes windows.h; every
// other file of this folder reaches the Windows API through it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <string>
#include <string_view>

// windows.h maps these names onto their A or W functions; the platform
// interfaces use them as names of their own.
#undef FindResource
#undef GetFileAttributes
#undef SetFileAttributes

namespace quaystone::win32 {

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The system's message for an error code, without its trailing line end,
// followed by the code itself.
std::string ErrorMessage(DWORD error);

// A path for the wide file functions: '/' turned into '\', and, for a path
// longer than MAX_PATH allows, the "\\?\" form of its full path, so that deep
// folders work without the system's long-path setting.
std::wstring FilePath(std::string_view utf8);

// A handle closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.Release();
    }
    return *this;
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void Close() {
    if (valid()) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace quaystone::win32
