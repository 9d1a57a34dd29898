// Runs the real quaystone-cli on a sandbox and ends its run from outside, as
// a terminal, a service manager or a closed pipe does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"
#include "platform/registry_file.h"
#include "support/scoped_variable.h"

extern char** environ;

namespace quaystone::testing {
namespace {

// How the test ends the run once the first package compiles.
enum class Ending { TerminateSignal, HangUpSignal, ReaderGone };

struct EndingCase {
  Ending ending;
  const char* name;
};

class CliSignalTest : public CliSandboxTest {
 protected:
  struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    FILE* err = nullptr;
  };

  Child Start(const std::vector<std::string>& args) const {
    std::vector<std::string> words{QUAYSTONE_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> variables{"QUAYSTONE_REGISTRY=" + sandbox_.registry_file,
                                       "APPDATA=" + sandbox_.app_data_folder, "TMPDIR=" + temp_folder_,
                                       "XDG_CONFIG_HOME=" + (dir_ / "config")};
    for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    for (std::string& variable : variables) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int out_pipe[2], err_pipe[2];
    EXPECT_EQ(::pipe2(out_pipe, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err_pipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    // A group of its own, so that a test can end the program with its compiler.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    Child child;
    EXPECT_EQ(::posix_spawn(&child.pid, argv[0], &actions, &attributes, argv.data(), envp.data()), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    child.out = ::fdopen(out_pipe[0], "r");
    child.err = ::fdopen(err_pipe[0], "r");
    return child;
  }

  static bool ReadLine(FILE* stream, std::string& line) {
    line.clear();
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
      if (c == '\n') return true;
      line += static_cast<char>(c);
    }
    return !line.empty();
  }

  static std::string ReadRest(FILE* stream) {
    std::string text, line;
    while (ReadLine(stream, line)) text += line + "\n";
    return text;
  }

  // The exit code, or 128 + the signal that ended the child.
  static int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The packages registered in the IDE's "Known Packages" key.
  std::vector<std::string> KnownPackages(const std::string& ide_key) const {
    const auto registry = OpenRegistryFile(sandbox_.registry_file);
    return registry->ValueNames(RegistryHive::CurrentUser, ide_key + "\\Known Packages");
  }
};

TEST_F(CliSignalTest, AnEndingFromOutsideStopsTheRunAtAPackageStepWithEveryRegistrationWhole) {
  const std::string ide_key = "Software\\Embarcadero\\BDS\\19.0";
  const std::vector<std::string> known_before = KnownPackages(ide_key);
  for (const EndingCase& test_case :
       {EndingCase{Ending::TerminateSignal, "SIGTERM"}, EndingCase{Ending::HangUpSignal, "SIGHUP"},
        EndingCase{Ending::ReaderGone, "reader gone"}}) {
    SCOPED_TRACE(test_case.name);
    Child child = Start({"install", "--dir", Vendor(), "--ide", "d25"});
    // Once the second design-time package compiles, the first is registered.
    std::string line;
    int design_time_compiles = 0;
    while (design_time_compiles < 2 && ReadLine(child.out, line)) {
      if (line.rfind("Compiling package ", 0) == 0 && line.find("/dcl") != std::string::npos) {
        ++design_time_compiles;
      }
    }
    ASSERT_EQ(design_time_compiles, 2);
    switch (test_case.ending) {
      case Ending::TerminateSignal:
        ::kill(child.pid, SIGTERM);
        break;
      case Ending::HangUpSignal:
        ::kill(child.pid, SIGHUP);
        break;
      case Ending::ReaderGone:
        std::fclose(child.out);
        child.out = nullptr;
        break;
    }
    std::string log;
    if (child.out) {
      log = ReadRest(child.out);
      std::fclose(child.out);
    }
    const std::string err = ReadRest(child.err);
    std::fclose(child.err);
    EXPECT_EQ(Wait(child.pid), ExitStoppedOrFailed) << err;
    EXPECT_NE(err.find("The run was stopped.\nRAD Studio 10.2 (d25) is left half-installed.\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("To remove what it installed: quaystone-cli uninstall --ide d25\n"), std::string::npos)
        << err;
    if (test_case.ending != Ending::ReaderGone) {
      // The compiles that ran at the stop come out between the two.
      const std::size_t stopped = log.find("\nStopped.\n");
      EXPECT_NE(stopped, std::string::npos) << log;
      EXPECT_TRUE(log.ends_with("\nFinished!\n")) << log;
      EXPECT_EQ(log.find("Finished!"), log.size() - std::string("Finished!\n").size()) << log;
    }

    // Every package that stays registered has its file; the run got somewhere
    // and not to its end.
    const std::vector<std::string> known = KnownPackages(ide_key);
    EXPECT_GT(known.size(), known_before.size());
    for (const std::string& package : known) {
      const bool the_ides_own =
          std::find(known_before.begin(), known_before.end(), package) != known_before.end();
      if (!the_ides_own) {
        EXPECT_TRUE(FileExists(package)) << package;
      }
    }
    EXPECT_EQ(Cli({"ides", "--json"}).out.find(Vendor()), std::string::npos)
        << "the stopped run must not claim a finished install";
  }
}

// A run killed while a package compiles (no handler runs: SIGKILL, a power
// cut) leaves the package's .cfg under its aside name; the next install puts
// it back before that package compiles again, and the log says so.
TEST_F(CliSignalTest, AKilledCompileLeavesTheCfgAsideAndTheNextInstallPutsItBack) {
  const std::string cfg = ChangeFileExt(PackageSource("ExpressCore Library", "dxCoreRS25"), ".cfg");
  WriteFile(cfg, "-$D-\r\n");
  const std::vector<std::string> install = {
      "install", "--dir", Vendor(), "--ide", "d25", "--only", "ExpressCore Library"};
  {
    ScopedVariable slow("DCCSIM_DELAY_MS", "20000");
    Child child = Start(install);
    // The log is read all along, so that the program never waits for its
    // reader; it reaches the pipe in blocks, so the file tells when the
    // compile runs.
    std::thread reader([&child] { ReadRest(child.out); });
    for (int wait = 0; wait < 1500 && !FileExists(cfg + ".aside1"); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-child.pid, SIGKILL);
    EXPECT_EQ(Wait(child.pid), 128 + SIGKILL);
    reader.join();
    std::fclose(child.out);
    std::fclose(child.err);
  }
  ASSERT_FALSE(FileExists(cfg));
  ASSERT_EQ(ReadFile(cfg + ".aside1"), "-$D-\r\n");

  const CliResult again = Cli(install);
  EXPECT_EQ(again.exit_code, ExitDone) << again.err << again.out;
  EXPECT_NE(again.out.find("Put back " + cfg + " from " + cfg +
                           ".aside1, where a compile that did not end had set it aside\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(ReadFile(cfg), "-$D-\r\n");
  EXPECT_FALSE(FileExists(cfg + ".aside1"));
}

}  // namespace
}  // namespace quaystone::testing
