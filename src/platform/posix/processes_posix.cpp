#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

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
    std::error_code unreadable;
    const std::filesystem::path program = std::filesystem::read_symlink(it->path() / "exe", unreadable);
    if (!unreadable && !program.empty()) paths.push_back(FromFsPath(program));
  }
  return paths;
}

}  // namespace quaystone
