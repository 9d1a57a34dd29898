#include <algorithm>
#include <atomic>

#include "base/error.h"
#include "platform/atomic_write_faults.h"
#include "platform/atomic_write_temporaries.h"
#include "platform/file_io.h"
#include "platform/file_read_ahead.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/win32/file_stamp_win32.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

// True when a test asked this step to fail; fails it as the system would.
bool InjectedFailure(AtomicWriteStep step, const std::string& target) {
  if (!TakeAtomicWriteFault(step, target)) return false;
  ::SetLastError(ERROR_WRITE_FAULT);
  return true;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Opens a new file with a unique name beside the target (see
// TemporaryNameBeside).
win32::Handle CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryNameBeside(target, CurrentProcessId(), counter.fetch_add(1));
    win32::Handle file(::CreateFileW(win32::FilePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return win32::Handle();
}

// Puts the temporary file in the target's place. An existing target is
// replaced with ReplaceFileW, which gives the new file the old one's owner,
// access list and attributes: a run from an elevated prompt must not leave the
// user's settings file to the administrators.
bool ReplaceKeepingSecurity(const std::string& target, const std::string& temporary) {
  const std::wstring target_path = win32::FilePath(target);
  const std::wstring temporary_path = win32::FilePath(temporary);
  if (::GetFileAttributesW(target_path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (::ReplaceFileW(target_path.c_str(), temporary_path.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
      return true;
    }
    // With this error and no backup, the old file is already gone and the new
    // one still has its temporary name: finish with a plain rename.
    if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) return false;
  }
  return ::MoveFileExW(temporary_path.c_str(), target_path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::string ReadToEnd(HANDLE file, const std::string& name) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
      throw Error("cannot read " + name + ": " + win32::ErrorMessage(::GetLastError()));
    }
    if (count == 0) break;
    bytes.append(buffer, count);
  }
  return bytes;
}

// The bytes of a file whose size its handle gave, in one read when the size
// still holds: a read of one byte more than that comes back short by exactly
// that byte at the end of the file. A file that grew is read on to its end;
// one that shrank reads short and is read on until a read finds the end.
std::string ReadSized(HANDLE file, const std::string& name, std::size_t size) {
  std::string bytes(size + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    DWORD count = 0;
    if (!::ReadFile(file, bytes.data() + filled, chunk, &count, nullptr)) {
      throw Error("cannot read " + name + ": " + win32::ErrorMessage(::GetLastError()));
    }
    if (count == 0) break;
    filled += count;
    if (filled == size) break;
  }
  bytes.resize(filled);
  if (filled > size) bytes += ReadToEnd(file, name);
  return bytes;
}

}  // namespace

std::string ReadFileBytes(std::string_view path) {
  const std::string name(path);
  win32::Handle file(::CreateFileW(win32::FilePath(name).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) throw Error("cannot read " + name + ": " + win32::ErrorMessage(::GetLastError()));
  return ReadToEnd(file.get(), name);
}

std::optional<StampedFile> ReadStampedFileFromDisk(std::string_view path, const FileStamp* known) {
  const std::string name(path);
  win32::Handle file(::CreateFileW(win32::FilePath(name).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS.
    const DWORD attributes = ::GetFileAttributesW(win32::FilePath(name).c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return std::nullopt;
    }
    throw Error("cannot read " + name + ": " + win32::ErrorMessage(error));
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file.get(), &information))
    throw Error("cannot read " + name + ": " + win32::ErrorMessage(::GetLastError()));
  StampedFile stamped;
  stamped.stamp = StampOfInformation(information);
  if (known && known->settled && known->SameAs(stamped.stamp)) return stamped;
  stamped.bytes = ReadSized(file.get(), name, static_cast<std::size_t>(stamped.stamp.size));
  return stamped;
}

void WriteFileAtomically(std::string_view path, std::string_view bytes) {
  const std::string target(path);
  std::string temporary;

  auto fail = [&](const char* doing, DWORD error) {
    throw Error("cannot write " + target + ": " + doing + ": " + win32::ErrorMessage(error));
  };

  if (InjectedFailure(AtomicWriteStep::CreateTemporary, target))
    fail("creating a temporary file beside it", ::GetLastError());
  win32::Handle file = CreateTemporaryBeside(target, temporary);
  if (!file.valid()) fail("creating a temporary file beside it", ::GetLastError());

  auto fail_and_remove = [&](const char* doing) {
    const DWORD error = ::GetLastError();
    file.Close();
    ::DeleteFileW(win32::FilePath(temporary).c_str());
    fail(doing, error);
  };

  if (InjectedFailure(AtomicWriteStep::WriteContent, target) || !WriteAll(file.get(), bytes)) {
    fail_and_remove("writing the temporary file");
  }
  if (InjectedFailure(AtomicWriteStep::FlushContent, target) || !::FlushFileBuffers(file.get())) {
    fail_and_remove("flushing the temporary file to disk");
  }
  file.Close();
  // A read-only target refuses to be replaced, as it should: the caller sees why.
  if (InjectedFailure(AtomicWriteStep::ReplaceTarget, target) || !ReplaceKeepingSecurity(target, temporary)) {
    fail_and_remove("renaming the temporary file over it");
  }
  RemoveLeftoverTemporaries(target);
}

bool CopyFileBytes(std::string_view source, std::string_view target, bool overwrite) {
  return ::CopyFileW(win32::FilePath(source).c_str(), win32::FilePath(target).c_str(),
                     overwrite ? FALSE : TRUE) != 0;
}

}  // namespace quaystone
