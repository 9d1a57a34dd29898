#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quaystone {

enum class ProcessStream { StandardOutput, StandardError };

// A program to run: a value that can be built, copied and run again.
struct ProcessCommand {
  // The executable's path; a name without a delimiter is looked up in PATH.
  std::string program;
  // The arguments after the program name (argv[1] onward).
  std::vector<std::string> arguments;
  // The child's working folder; empty for this process's own.
  std::string working_folder;
  // Variables set for the child on top of this process's environment (or
  // instead of it when inherit_environment is false).
  std::vector<std::pair<std::string, std::string>> environment;
  bool inherit_environment = true;
  // The command line this command was made from, when it was: Windows hands it
  // to the child as built; elsewhere only program and arguments count.
  std::string windows_command_line;

  // The command that a Windows command line stands for: split by the Windows
  // rules, its first token the program. Nothing goes through a shell.
  static ProcessCommand FromWindowsCommandLine(std::string_view command_line);
};

// Each line of the child's standard output or standard error, without its
// line end (LF or CR LF), as soon as it has arrived; a last line without line
// end is handed over when the stream closes.
using ProcessLineCallback = std::function<void(const std::string& line, ProcessStream stream)>;

struct ProcessResult {
  // False when the program could not be started; message then says why.
  bool started = false;
  // The exit code of a child that ended by itself; -1 otherwise.
  int exit_code = -1;
  // Why the program did not start or did not end by itself (a signal), naming
  // the program; empty when it ran and exited.
  std::string message;

  bool Succeeded() const { return started && message.empty() && exit_code == 0; }
};

// Runs the command to its end, handing every output line to on_line (which
// may be empty). The child's standard input is empty. When on_line throws,
// the child is killed and waited for, and the exception travels on.
ProcessResult RunProcess(const ProcessCommand& command, const ProcessLineCallback& on_line);

}  // namespace quaystone
