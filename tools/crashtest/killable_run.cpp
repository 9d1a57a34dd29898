/*
 * Starts a child process, kills it after a given time if asked to, and waits until its orphaned
 * descendants have ended too. AdoptOrphans has to be called once before the first RunChild;
 * otherwise the orphans go to another process and cannot be waited for here. Since the final wait
 * takes any child of this process, runs must follow one another and not overlap.
 */
#include "killable_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/error.h"

extern char** environ;

namespace quaystone::crashtest {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into texts, which must stay alive and unchanged while they are used. The null
// at the end is how posix_spawn finds the end of the arguments.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reaps children until waitpid fails for a reason other than an interrupting signal, which is the
// case once none are left.
void WaitForOrphans() {
  while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
  }
}

}  // namespace

void AdoptOrphans() {
  if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    throw Error(std::string("cannot adopt orphaned processes: ") + std::strerror(errno));
  }
}

ChildOutcome RunChild(const ChildCommand& command, std::optional<std::chrono::duration<double>> kill_after) {
  std::vector<std::string> argv_texts{command.program};
  argv_texts.insert(argv_texts.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv = Pointers(argv_texts);
  // This process needs none of these itself, so they are set here and the
  // child inherits the whole environment.
  for (const auto& [name, value] : command.environment) ::setenv(name.c_str(), value.c_str(), 1);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int error = ::posix_spawn(&pid, command.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, so errno is not consulted.
  if (error != 0) throw Error("cannot start " + command.program + ": " + std::strerror(error));

  ChildOutcome outcome;
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (kill_after && Clock::now() - start >= *kill_after) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The child may have ended by itself between the poll and the signal. Its status then shows
      // a normal exit, and killed stays false.
      outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Taken before the wait for orphans, so it covers the child alone.
  outcome.elapsed = Clock::now() - start;
  // A child ended by a signal has no exit code and keeps the -1.
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  WaitForOrphans();
  return outcome;
}

}  // namespace quaystone::crashtest
