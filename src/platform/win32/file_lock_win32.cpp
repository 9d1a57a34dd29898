#include "base/error.h"
#include "platform/file_lock.h"
#include "platform/file_lock_native.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

// Windows locks are mandatory: the lock covers one byte far past the note,
// so that others can read the note while it is held.
constexpr DWORD kLockedByteOffsetHigh = 1;

class LockFileExLock final : public NativeFileLock {
 public:
  LockFileExLock(win32::Handle handle, std::string path)
      : handle_(std::move(handle)), path_(std::move(path)) {}
  // Closing the handle releases the lock, as the system does when the process ends.
  ~LockFileExLock() override = default;

  bool Lock(bool wait) override;
  void WriteNote(std::string_view note) override {
    if (::SetFilePointer(handle_.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !::SetEndOfFile(handle_.get())) {
      return;  // opened only for reading: no note, the lock holds all the same
    }
    DWORD written = 0;
    ::WriteFile(handle_.get(), note.data(), static_cast<DWORD>(note.size()), &written, nullptr);
  }

 private:
  win32::Handle handle_;
  std::string path_;
};

[[noreturn]] void Fail(const std::string& path, const char* doing, DWORD error) {
  throw Error(std::string("cannot ") + doing + " the lock file " + path + ": " + win32::ErrorMessage(error));
}

bool LockFileExLock::Lock(bool wait) {
  OVERLAPPED range{};
  range.OffsetHigh = kLockedByteOffsetHigh;
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (::LockFileEx(handle_.get(), flags, 0, 1, 0, &range)) return true;
  const DWORD error = ::GetLastError();
  if (!wait && error == ERROR_LOCK_VIOLATION) return false;
  Fail(path_, "lock", error);
}

}  // namespace

std::unique_ptr<NativeFileLock> OpenLockFile(const std::string& path) {
  CreateLockFileFolder(path);
  const std::wstring file = win32::FilePath(path);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  win32::Handle handle(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  // A lock file that another user created still serves for locking.
  if (!handle.valid() && ::GetLastError() == ERROR_ACCESS_DENIED) {
    handle = win32::Handle(::CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  if (!handle.valid()) Fail(path, "open", ::GetLastError());
  return std::make_unique<LockFileExLock>(std::move(handle), path);
}

}  // namespace quaystone
