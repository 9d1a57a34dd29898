/*
 * Names the temporary files of atomic writes and clears away those of ended processes. Both tasks
 * build on TemporaryPrefix, so the sweep looks for the names that writes give.
 */
#include "platform/atomic_write_temporaries.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/paths.h"
#include "platform/process_owned_files.h"

namespace quaystone {
namespace {

std::string TemporaryPrefix(std::string_view target) { return "." + ExtractFileName(target) + ".tmp-"; }

// Whether this process has already looked at the target's folder for it.
bool AlreadySwept(const std::string& target) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  const std::lock_guard lock(mutex);
  // The target is marked before the sweep, so a sweep that fails is not repeated.
  return !swept.insert(target).second;
}

}  // namespace

std::string TemporaryNameBeside(std::string_view target, std::uint32_t process_id, unsigned number) {
  // "C:\a\b.txt" with process 12 and number 3 gives "C:\a\.b.txt.tmp-12-3".
  return ExtractFilePath(target) + TemporaryPrefix(target) + std::to_string(process_id) + "-" +
         std::to_string(number);
}

void RemoveLeftoverTemporaries(std::string_view target) {
  if (AlreadySwept(std::string(target))) return;
  RemoveFilesOfEndedProcesses(ExtractFilePath(target), TemporaryPrefix(target),
                              [](std::string_view) { return true; });
}

}  // namespace quaystone
