/*
 * Keeps runs apart with an exclusively locked file that also carries the holder's process id.
 * TakeRunLock returns the lock, or has HolderOf read that note and raises an exception that tells
 * who is in the way. The two Registry paths defined here put the lock file and the journals under
 * the same folder of the application data.
 */
#include "platform/run_lock.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

// The holder writes its process id just after it has taken the lock, so a
// run that finds the lock taken at that moment waits a little for the note.
constexpr int kNoteReads = 50;
constexpr std::chrono::milliseconds kNoteWait{2};

// Reads up to 50 times with 2 ms between, so it gives up after about 100 ms. "1234\n" gives 1234,
// as from_chars stops at the line break; an empty note is an error and is read again.
std::optional<std::uint32_t> HolderOf(const std::string& path) {
  for (int attempt = 0; attempt < kNoteReads; ++attempt) {
    const std::string note = ReadLockNote(path);
    std::uint32_t process_id = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), process_id);
    if (error == std::errc() && end != note.data()) return process_id;
    std::this_thread::sleep_for(kNoteWait);
  }
  return std::nullopt;
}

}  // namespace

std::string Registry::RunLockFile() const {
  return GetKnownFolder(KnownFolder::ApplicationData) + PathDelim + "Quaystone" + PathDelim + "run.lock";
}

std::string Registry::JournalFolder() const {
  return GetKnownFolder(KnownFolder::ApplicationData) + PathDelim + "Quaystone" + PathDelim + "journal";
}

std::unique_ptr<FileLock> TakeRunLock(const Registry& registry) {
  const std::string path = registry.RunLockFile();
  if (auto lock = TryLockFileExclusively(path, std::to_string(CurrentProcessId()) + "\n")) return lock;
  const std::optional<std::uint32_t> holder = HolderOf(path);
  const std::string who =
      holder ? "Another Quaystone run (process " + std::to_string(*holder) + ")" : "Another Quaystone run";
  throw RunLockTaken(who + " is changing the IDE settings of this machine; wait until it has ended, then " +
                         "start again. (It holds the lock file " + path + ".)",
                     holder);
}

}  // namespace quaystone
