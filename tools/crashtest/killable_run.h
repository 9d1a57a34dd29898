#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quaystone::crashtest {

// A program to start with some variables set on top of this process's
// environment (this process keeps them set), its output thrown away.
struct ChildCommand {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
};

struct ChildOutcome {
  // True when the child was killed; false when it ended by itself first.
  bool killed = false;
  int exit_code = -1;
  std::chrono::duration<double> elapsed{};
};

// Makes this process the one that orphaned grandchildren (the compilers that
// quaystone-cli starts in process groups of their own) are handed to, so that
// they can be waited for after the CLI is killed.
void AdoptOrphans();

// Runs the command; with kill_after, sends it SIGKILL once that much time has
// passed. Returns only when the child and every descendant handed to this
// process have ended, so that nothing writes to the machine any more. Raises
// an Error when the program cannot be started.
ChildOutcome RunChild(const ChildCommand& command, std::optional<std::chrono::duration<double>> kill_after);

}  // namespace quaystone::crashtest
