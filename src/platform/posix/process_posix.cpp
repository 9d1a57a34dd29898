/*
 * Runs a child program to its end, passing its output to a callback as it arrives. RunProcess
 * opens one pipe each for standard output and standard error, prepares the child's descriptors,
 * folder, process group, arguments and environment, spawns it, then reads both pipes before
 * collecting the exit status. A failure to start comes back as a result with a message, while an
 * exception during reading kills the child and passes on to the caller. Small owning classes
 * release descriptors and spawn settings on the way out.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/process_output_lines.h"

extern char** environ;

namespace quaystone {
namespace {

// A file descriptor closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

bool OpenPipe(Pipe& pipe) {
  int fds[2];
  // O_CLOEXEC closes both originals when the child starts its program; only the dup2 copies, which
  // don't carry the flag, live on there.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read_end = Descriptor(fds[0]);
  pipe.write_end = Descriptor(fds[1]);
  return true;
}

std::string ErrorText(int error) { return std::strerror(error); }

ProcessResult NotStarted(const std::string& program, const std::string& reason) {
  ProcessResult result;
  result.message = "Cannot start " + program + ": " + reason;
  return result;
}

// NAME=value texts for the child: this process's environment with the
// command's variables set on top, or the command's variables alone.
std::vector<std::string> ChildEnvironment(const ProcessCommand& command) {
  std::map<std::string, std::string> variables;
  if (command.inherit_environment) {
    for (char** entry = environ; entry && *entry; ++entry) {
      const std::string text = *entry;
      const std::size_t equals = text.find('=');
      // An entry without a name or an equals sign is skipped; a value may hold further equals
      // signs.
      if (equals != std::string::npos && equals > 0)
        variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  // Set after the inherited ones, so a command's PATH=/x replaces the inherited PATH rather than
  // standing beside it.
  for (const auto& [name, value] : command.environment) variables[name] = value;
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
  return texts;
}

// The null-ended array that posix_spawn wants. The pointers lead into texts, which must outlive
// them and stay unchanged while they are in use.
std::vector<char*> PointersOf(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Gathers one stream's bytes and hands out complete lines.
// Reads both pipes until both are closed, so that neither fills up while the
// other is waited for.
void ReadOutput(Descriptor& out, Descriptor& err, const ProcessLineCallback& on_line) {
  std::array<Descriptor*, 2> descriptors = {&out, &err};
  std::array<ProcessOutputLines, 2> splitters = {ProcessOutputLines(ProcessStream::StandardOutput, on_line),
                                                 ProcessOutputLines(ProcessStream::StandardError, on_line)};
  std::array<char, 65536> buffer;
  while (out.get() >= 0 || err.get() >= 0) {
    std::array<pollfd, 2> polled{};
    // Once a stream has ended its descriptor is -1, which poll skips with revents at 0; the other
    // stream is still waited for, without a time limit.
    for (std::size_t i = 0; i < 2; ++i) polled[i] = {descriptors[i]->get(), POLLIN, 0};
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      if (polled[i].fd < 0 || polled[i].revents == 0) continue;
      const ssize_t count = ::read(polled[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        splitters[i].Add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end comes only when no process holds the write end, so a grandchild that inherited
        // it keeps this loop going after the child exits. EINTR and EAGAIN leave the stream open
        // for the next round.
        descriptors[i]->Close();
        splitters[i].Finish();
      }
    }
  }
}

// Reaps the child and answers its raw wait status, or -1 with errno left for the caller's message.
int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// The program as the child will find it: a relative path is taken from this
// process's folder, not from the child's working folder.
std::string ResolvedProgram(const std::string& program) {
  // A name without a slash is left for the PATH search; from /work, bin/tool becomes
  // /work/bin/tool. The child changes folder before it starts the program, so a relative path
  // would miss.
  if (program.find('/') == std::string::npos) return program;
  std::error_code error;
  const auto absolute = std::filesystem::absolute(ToFsPath(program), error);
  return error ? program : FromFsPath(absolute);
}

// The child gets a process group of its own, so that a Ctrl+C at the terminal
// (which asks the running program for a stop at its next step) does not kill
// a compile half way.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes_, 0);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Owns the list of steps that the child carries out, in the order added, before it starts the
// program.
class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

ProcessResult RunProcess(const ProcessCommand& command, const ProcessLineCallback& on_line) {
  const std::string& program = command.program;
  if (program.empty()) return NotStarted("\"\"", "no program named");
  if (!command.working_folder.empty() && !DirectoryExists(command.working_folder)) {
    return NotStarted(program, "the working folder " + command.working_folder + " does not exist");
  }

  Pipe out;
  Pipe err;
  if (!OpenPipe(out) || !OpenPipe(err)) return NotStarted(program, "no pipe: " + ErrorText(errno));

  SpawnActions actions;
  ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), out.write_end.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.get(), err.write_end.get(), STDERR_FILENO);
  if (!command.working_folder.empty()) {
    ::posix_spawn_file_actions_addchdir_np(actions.get(), command.working_folder.c_str());
  }

  const std::string executable = ResolvedProgram(program);
  std::vector<std::string> argument_texts;
  // argv[0] is the name as the caller gave it, not the resolved path.
  argument_texts.push_back(program);
  argument_texts.insert(argument_texts.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv = PointersOf(argument_texts);
  std::vector<std::string> environment_texts = ChildEnvironment(command);
  std::vector<char*> envp = PointersOf(environment_texts);

  SpawnAttributes attributes;
  pid_t child = 0;
  const bool search_path = executable.find('/') == std::string::npos;
  const int spawned = search_path ? ::posix_spawnp(&child, executable.c_str(), actions.get(),
                                                   attributes.get(), argv.data(), envp.data())
                                  : ::posix_spawn(&child, executable.c_str(), actions.get(), attributes.get(),
                                                  argv.data(), envp.data());
  // posix_spawn answers the error number itself instead of setting errno.
  if (spawned != 0) return NotStarted(program, ErrorText(spawned));
  // This process must drop its own write ends, or the reads would never see the end of the output
  // and ReadOutput would wait for ever.
  out.write_end.Close();
  err.write_end.Close();

  try {
    ReadOutput(out.read_end, err.read_end, on_line);
  } catch (...) {
    ::kill(child, SIGKILL);
    // The killed child still has to be waited for, or it would stay behind as a zombie.
    WaitFor(child);
    throw;
  }

  const int status = WaitFor(child);
  ProcessResult result;
  result.started = true;
  // -1 is WaitFor's failure and no wait status, so it is ruled out before the macros look at it.
  // On a signal only message is set: exit_code keeps its default.
  if (status >= 0 && WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (status >= 0 && WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    result.message =
        program + " was ended by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
  } else {
    result.message = program + " could not be waited for: " + ErrorText(errno);
  }
  return result;
}

}  // namespace quaystone
