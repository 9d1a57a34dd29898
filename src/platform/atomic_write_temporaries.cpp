#include "platform/atomic_write_temporaries.h"

#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

std::string TemporaryPrefix(std::string_view target) { return "." + ExtractFileName(target) + ".tmp-"; }

// The process id in a temporary's name, or none when the name is no
// temporary's of this target.
std::optional<std::uint32_t> WritingProcess(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) return std::nullopt;
  entry.remove_prefix(prefix.size());
  std::uint32_t process_id = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), process_id);
  if (error != std::errc() || end == entry.data() || end == entry.data() + entry.size() || *end != '-') {
    return std::nullopt;
  }
  return process_id;
}

// Whether this process has already looked at the target's folder for it.
bool AlreadySwept(const std::string& target) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  const std::lock_guard lock(mutex);
  return !swept.insert(target).second;
}

}  // namespace

std::string TemporaryNameBeside(std::string_view target, std::uint32_t process_id, unsigned number) {
  return ExtractFilePath(target) + TemporaryPrefix(target) + std::to_string(process_id) + "-" +
         std::to_string(number);
}

void RemoveLeftoverTemporaries(std::string_view target) {
  if (AlreadySwept(std::string(target))) return;
  const std::string folder = ExtractFilePath(target);
  const std::string prefix = TemporaryPrefix(target);
  std::vector<DirectoryEntry> entries;
  ListDirectory(folder.empty() ? "." : folder, entries);
  const std::uint32_t own_process = CurrentProcessId();
  for (const DirectoryEntry& entry : entries) {
    if ((entry.attributes & kAttrDirectory) != 0) continue;
    const std::optional<std::uint32_t> writer = WritingProcess(entry.name, prefix);
    if (!writer || *writer == own_process || ProcessIsRunning(*writer)) continue;
    std::error_code ignored;
    std::filesystem::remove(ToFsPath(folder + entry.name), ignored);
  }
}

}  // namespace quaystone
