/*
 * Renames without replacing: a taken target name gives false, and any other failure throws an
 * Error with the system's message, so false never stands for a missing source or a denied access.
 */
#include "base/error.h"
#include "platform/file_move.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

bool MoveFileNoReplace(std::string_view from, std::string_view to) {
  // Without MOVEFILE_REPLACE_EXISTING the move refuses an existing target.
  if (::MoveFileExW(win32::FilePath(from).c_str(), win32::FilePath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  throw Error("Cannot rename " + std::string(from) + " to " + std::string(to) + ": " +
              win32::ErrorMessage(error));
}

}  // namespace quaystone
