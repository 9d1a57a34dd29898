#include <string>

#include "base/error.h"
#include "platform/process.h"
#include "platform/shell_open_system.h"

namespace quaystone::shell_open_system {

// xdg-open hands the target to the desktop's opener and ends; its complaint,
// if any, is the reason given.
void Open(std::string_view target, std::uintptr_t) {
  ProcessCommand command;
  command.Program = "xdg-open";
  command.Arguments = {std::string(target)};
  std::string complaint;
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
    if (stream == ProcessStream::StandardError && !line.empty())
      complaint += (complaint.empty() ? "" : " ") + line;
  });
  if (result.Succeeded()) return;
  std::string reason = !result.Started      ? result.Message
                       : !complaint.empty() ? complaint
                                            : "xdg-open ended with code " + std::to_string(result.ExitCode);
  throw Error("Cannot open " + std::string(target) + ": " + reason);
}

}  // namespace quaystone::shell_open_system
