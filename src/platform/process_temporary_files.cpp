/*
 * Writes and cleans up temporary files under one naming scheme: creation and removal both take
 * their prefix from NamePrefix, so they must change together.
 */
#include "platform/process_temporary_files.h"

#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process_owned_files.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

// The dash keeps "app" from also matching the files of "apple".
std::string NamePrefix(std::string_view prefix) { return std::string(prefix) + "-"; }

}  // namespace

std::string ProcessTemporaryFileName(std::string_view prefix, std::uint32_t process_id,
                                     std::string_view unique, std::string_view extension) {
  // "log", 812, "a1" and ".tmp" give "log-812-a1.tmp".
  return NamePrefix(prefix) + std::to_string(process_id) + "-" + std::string(unique) + std::string(extension);
}

std::string CreateProcessTemporaryFile(std::string_view prefix, std::string_view extension) {
  // With both last parts empty the name ends at "log-812-", whose second dash ProcessIdInName
  // requires after the id.
  return CreateUniqueTemporaryFile(ProcessTemporaryFileName(prefix, CurrentProcessId(), "", ""), extension);
}

void RemoveTemporaryFilesOfEndedProcesses(std::string_view prefix, std::string_view extension) {
  // File names are appended directly to the folder, hence the delimiter.
  RemoveFilesOfEndedProcesses(IncludeTrailingPathDelimiter(GetKnownFolder(KnownFolder::Temporary)),
                              NamePrefix(prefix),
                              [&](std::string_view name) { return name.ends_with(extension); });
}

}  // namespace quaystone
