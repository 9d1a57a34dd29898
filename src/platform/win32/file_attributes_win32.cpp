#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

// The bits that SetFileAttributesW accepts and that this service promises to set.
constexpr DWORD kSettable = kAttrReadOnly | kAttrHidden | kAttrSysFile | kAttrArchive | kAttrNormal;

}  // namespace

std::optional<std::uint32_t> GetFileAttributes(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesW(win32::FilePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool SetFileAttributes(std::string_view path, std::uint32_t attributes) {
  if (path.empty()) return false;
  const std::wstring native = win32::FilePath(path);
  const DWORD current = ::GetFileAttributesW(native.c_str());
  if (current == INVALID_FILE_ATTRIBUTES) return false;
  // Bits that cannot be set here (compressed, encrypted, ...) stay as they are.
  DWORD wanted = (current & ~kSettable & ~static_cast<DWORD>(kAttrDirectory)) | (attributes & kSettable);
  // Normal stands alone: with any other bit it is dropped, as Windows does.
  if (wanted & ~static_cast<DWORD>(kAttrNormal)) wanted &= ~static_cast<DWORD>(kAttrNormal);
  if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileAttributesW(native.c_str(), wanted) != 0;
}

bool ListDirectory(std::string_view folder, std::vector<DirectoryEntry>& entries) {
  const std::string pattern =
      IncludeTrailingPathDelimiter(folder.empty() ? std::string_view(".") : folder) + "*";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileExW(win32::FilePath(pattern).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool complete = true;
  for (;;) {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..")
      entries.push_back(DirectoryEntry{win32::Narrow(name), found.dwFileAttributes});
    if (!::FindNextFileW(search, &found)) {
      complete = ::GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  ::FindClose(search);
  return complete;
}

}  // namespace quaystone
