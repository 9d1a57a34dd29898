/*
 * Finds the application-data, temporary and executable folders through Windows and creates
 * uniquely named temporary files. Paths arrive as wide strings and are narrowed before they are
 * returned; a failed system call ends in an Error with the system's message.
 */
#include <array>
#include <atomic>
#include <cstdio>

#include "base/error.h"
#include "platform/known_folders.h"
#include "platform/known_folders_system.h"
#include "platform/paths.h"
#include "platform/win32/windows_api.h"
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace quaystone {

std::string known_folders_system::ApplicationDataFolder() {
  // The shell allocates this string and the caller must free it with CoTaskMemFree, even after a
  // failure.
  PWSTR path = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
  std::string folder = SUCCEEDED(result) ? win32::Narrow(path) : std::string();
  ::CoTaskMemFree(path);
  if (folder.empty()) {
    throw Error("Cannot find the application-data folder: " +
                win32::ErrorMessage(static_cast<DWORD>(result)));
  }
  return folder;
}

std::string known_folders_system::TemporaryFolder() {
  wchar_t path[MAX_PATH + 2];
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(std::size(path)), path);
  // When the buffer is too small the result is the size needed, including the null, so a length
  // equal to the buffer's size is a failure too.
  if (length == 0 || length >= std::size(path)) {
    throw Error("Cannot find the temporary folder: " + win32::ErrorMessage(::GetLastError()));
  }
  return win32::Narrow(std::wstring_view(path, length));
}

std::string known_folders_system::ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0)
      throw Error("Cannot find the program's own folder: " + win32::ErrorMessage(::GetLastError()));
    // A truncated path returns the full buffer size, so only a smaller length proves that it
    // fitted; otherwise the buffer doubles, from 260 to 520 and on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ExtractFilePath(win32::Narrow(path));
}

// "C:\" keeps its delimiter; every other folder loses it.
std::string known_folders_system::WithoutTrailingDelimiter(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') &&
      !(folder.size() == 3 && folder[1] == ':')) {
    folder.pop_back();
  }
  return folder;
}

std::string CreateUniqueTemporaryFile(std::string_view prefix, std::string_view extension) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = GetKnownFolder(KnownFolder::Temporary);
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The counter sets calls in this process apart, the clock and process id those of others. Only
    // 24 bits reach the name, so it can still be taken.
    const unsigned number = ::GetTickCount() * 7919u + ::GetCurrentProcessId() * 131u + counter.fetch_add(1);
    char unique[16];
    std::snprintf(unique, sizeof unique, "%06X", number & 0xFFFFFFu);
    const std::string path =
        IncludeTrailingPathDelimiter(folder) + std::string(prefix) + unique + std::string(extension);
    // CREATE_NEW checks and creates in one step, so two callers cannot both get the same name. The
    // empty file stays for the caller.
    win32::Handle file(::CreateFileW(win32::FilePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return path;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS) break;
  }
  throw Error("Cannot create a temporary file in " + folder + ": " + win32::ErrorMessage(error));
}

}  // namespace quaystone
