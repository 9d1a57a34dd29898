/*
 * Picks a folder's entries by prefix and the caller's filter, reads the owner's id from each name
 * and removes the file once that process has ended. A file whose id now belongs to another running
 * process stays until a later call.
 */
#include "platform/process_owned_files.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {

std::optional<std::uint32_t> ProcessIdInName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  std::uint32_t process_id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), process_id);
  // Digits must come first and a dash must follow: after the prefix "run-", "812-x" gives 812,
  // while "812", "-x" and a number beyond 32 bits give none.
  if (error != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '-') {
    return std::nullopt;
  }
  return process_id;
}

void RemoveFilesOfEndedProcesses(std::string_view folder, std::string_view prefix,
                                 const EntryNameFilter& wanted) {
  std::vector<DirectoryEntry> entries;
  // The listing needs "." for an empty folder; the removal below joins folder and name as they
  // are.
  ListDirectory(folder.empty() ? "." : folder, entries,
                [&](std::string_view name) { return name.starts_with(prefix) && wanted(name); });
  const std::uint32_t own_process = CurrentProcessId();
  for (const DirectoryEntry& entry : entries) {
    if ((entry.attributes & kAttrDirectory) != 0) continue;
    const std::optional<std::uint32_t> owner = ProcessIdInName(entry.name, prefix);
    if (!owner || *owner == own_process || ProcessIsRunning(*owner)) continue;
    // A failed removal is passed over so that the remaining files still get their turn.
    std::error_code ignored;
    std::filesystem::remove(ToFsPath(std::string(folder) + entry.name), ignored);
  }
}

}  // namespace quaystone
