#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/paths.h"

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#endif

namespace quaystone::testing {

// Sets the modification time of a file or a folder. The standard library
// sets it by opening the path as a file, which Windows refuses for a folder
// ("Permission denied"): there the folder is opened as one.
inline void SetModificationTime(const std::string& path, std::filesystem::file_time_type time) {
#ifdef _WIN32
  const auto offset = std::chrono::duration_cast<std::chrono::nanoseconds>(
      time - std::filesystem::file_time_type::clock::now());
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;  // 100 ns since 1601
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  ticks.QuadPart = static_cast<ULONGLONG>(static_cast<LONGLONG>(ticks.QuadPart) + offset.count() / 100);
  const FILETIME stamp{ticks.LowPart, ticks.HighPart};
  const HANDLE handle = CreateFileW(ToFsPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path + " to set its time");
  const bool set = SetFileTime(handle, nullptr, nullptr, &stamp) != 0;
  CloseHandle(handle);
  if (!set) throw std::runtime_error("cannot set the time of " + path);
#else
  std::filesystem::last_write_time(ToFsPath(path), time);
#endif
}

}  // namespace quaystone::testing
