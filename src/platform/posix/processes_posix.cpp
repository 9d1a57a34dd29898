/*
 * Finds processes through /proc and signal 0 and keeps no state, so each answer holds only for the
 * moment of the call.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

// Digits only: "4312" passes, "self" and "meminfo" do not.
bool IsProcessId(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::vector<std::string> RunningExecutablePaths() {
  std::vector<std::string> paths;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
       it.increment(error)) {
    if (!IsProcessId(FromFsPath(it->path().filename()))) continue;
    // Kept apart from error, which the loop condition tests: one unreadable link must not end the
    // listing.
    std::error_code unreadable;
    const std::filesystem::path program = std::filesystem::read_symlink(it->path() / "exe", unreadable);
    if (!unreadable && !program.empty()) paths.push_back(FromFsPath(program));
  }
  return paths;
}

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool ProcessIsRunning(std::uint32_t process_id) {
  const auto pid = static_cast<pid_t>(process_id);
  // kill takes 0 and negative numbers as groups of processes, so 0 and ids that pid_t cannot hold,
  // such as 4294967295 (it would become -1), stop here.
  if (pid <= 0 || static_cast<std::uint32_t>(pid) != process_id) return false;
  // Signal 0 is only checked, not sent; EPERM means that the process exists but belongs to someone
  // else.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace quaystone
