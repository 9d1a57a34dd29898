/*
 * Builds stamps from what Windows reports of an open file: its identity, size and last write time,
 * each joined from two 32-bit halves. A lookup by path opens a handle and passes its information
 * through the same conversion that callers with an open file use, so both ways give comparable
 * stamps.
 */
#include "platform/win32/file_stamp_win32.h"

#include <string>

#include "platform/file_stamp_lookup.h"

namespace quaystone {

FileStamp StampOfInformation(const BY_HANDLE_FILE_INFORMATION& information) {
  FileStamp stamp;
  stamp.identity = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  stamp.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  stamp.modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
      information.ftLastWriteTime.dwLowDateTime);
  FILETIME now_time;
  ::GetSystemTimeAsFileTime(&now_time);
  const std::int64_t now = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(now_time.dwHighDateTime) << 32) | now_time.dwLowDateTime);
  // Settled means last written at least two seconds ago: an age of 1.5 s is 15,000,000 units,
  // below the 20,000,000 needed. A write time in the future gives a negative age and is unsettled
  // too.
  stamp.settled = now - stamp.modified >= 2 * 10000000LL;  // 100 ns units
  return stamp;
}

FileStampLookup LookUpFileStamp(std::string_view path) {
  // Opened for its attributes only, which neither reads it nor meets the
  // sharing of another process's open; a folder opens too.
  win32::Handle file(::CreateFileW(win32::FilePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    // Other errors, such as a denied access, give the default result, so they are not reported as
    // a missing file.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStampLookup::NoFile()
                                                                          : FileStampLookup{};
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file.get(), &information)) return {};
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
             ? FileStampLookup::Folder(StampOfInformation(information))
             : FileStampLookup::File(StampOfInformation(information));
}

}  // namespace quaystone
