/*
 * Builds the shell lines that set a sandbox's variables, quoting each path so that spaces and
 * dollar signs survive evaluation.
 */
#include "sandbox/sandbox_shell_lines.h"

namespace quaystone {

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and reopens them.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string SandboxEnvironmentLines(const Sandbox& sandbox) {
  return "export QUAYSTONE_REGISTRY=" + ShellQuoted(sandbox.registry_file) + "\n" +
         "export APPDATA=" + ShellQuoted(sandbox.app_data_folder) + "\n";
}

}  // namespace quaystone
