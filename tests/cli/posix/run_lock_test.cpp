#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"
#include "platform/file_lock.h"

namespace quaystone::testing {
namespace {

namespace fs = std::filesystem;

// One component keeps the runs short; with both options it compiles for
// every platform and personality.
const std::vector<std::string> kInstallArguments = {"--only", "ExpressCore Library", "--win64",
                                                    "--cpp-builder"};

// One run a time on a machine: a second run, begun while the first holds the
// machine, changes nothing and names the holder.
class RunLockTest : public CliSandboxTest {
 protected:
  std::vector<std::string> Install() const {
    std::vector<std::string> args = {"install", "--dir", Vendor()};
    args.insert(args.end(), kInstallArguments.begin(), kInstallArguments.end());
    return args;
  }
  std::string RunLockFile() const { return sandbox_.registry_file + ".run.lock"; }

  // Waits until a run on this fresh machine has taken its run lock and
  // answers its process id, which the holder writes into the lock; 0 when no
  // run took it in time. Only reads: a test that took the lock to look would
  // make the run it waits for find the lock taken.
  pid_t WaitForTheHolder() const {
    for (int attempt = 0; attempt < 20000; ++attempt) {
      const std::string note = ReadLockNote(RunLockFile());
      if (note.find('\n') != std::string::npos) return static_cast<pid_t>(std::stoul(note));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
  }

  // The machine's settings, its root folder written as "<root>" so that two
  // machines compare: the registry and every IDE option file.
  std::string Settings() const {
    std::string text = "registry:\n" + RegistryText();
    for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(sandbox_.app_data_folder))) {
      if (entry.path().filename() == "EnvOptions.proj") {
        text += FromFsPath(entry.path()) + ":\n" + ReadFile(FromFsPath(entry.path()));
      }
    }
    for (std::size_t at = text.find(sandbox_.root); at != std::string::npos;
         at = text.find(sandbox_.root, at)) {
      text.replace(at, sandbox_.root.size(), "<root>");
    }
    return text;
  }
};

TEST_F(RunLockTest, ASecondRunWhileOneRunsExitsWithTwoNamingItAndTheFirstEndsAsALoneRun) {
  const std::string log_file = dir_ / "second.log";
  const std::vector<std::vector<std::string>> second_runs = {
      {"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--log", log_file},
      {"uninstall", "--all", "--log", log_file}};
  CliResult first;
  std::jthread first_run([&] { first = Cli(Install()); });
  const pid_t holder = WaitForTheHolder();
  ASSERT_NE(holder, 0) << "the first run never held the machine";
  // Frozen, the first run holds the machine for as long as the second ones take.
  ASSERT_EQ(::kill(holder, SIGSTOP), 0);
  std::vector<CliResult> seconds;
  for (const auto& args : second_runs) seconds.push_back(Cli(args));
  ::kill(holder, SIGCONT);
  first_run.join();

  for (std::size_t i = 0; i < seconds.size(); ++i) {
    SCOPED_TRACE(second_runs[i][0]);
    EXPECT_EQ(seconds[i].exit_code, ExitBadUsage);
    EXPECT_NE(seconds[i].err.find("Another Quaystone run (process " + std::to_string(holder) + ")"),
              std::string::npos)
        << seconds[i].err;
    EXPECT_NE(seconds[i].err.find(RunLockFile()), std::string::npos) << seconds[i].err;
    EXPECT_EQ(seconds[i].out, "");
  }
  EXPECT_EQ(first.exit_code, ExitDone) << first.err;
  const std::string together = Settings();

  BuildMachine();
  const CliResult lone = Cli(Install());
  ASSERT_EQ(lone.exit_code, ExitDone) << lone.err;
  EXPECT_EQ(together, Settings());
}

TEST_F(RunLockTest, AKilledHolderLeavesTheMachineFreeForTheNextRunAndNoCopyOfTheProfile) {
  std::jthread first_run([&] { Cli(Install()); });
  const pid_t holder = WaitForTheHolder();
  ASSERT_NE(holder, 0) << "the first run never held the machine";
  ASSERT_EQ(::kill(holder, SIGKILL), 0);
  first_run.join();
  std::vector<std::string> profile_copies;
  for (const auto& entry : fs::directory_iterator(ToFsPath(temp_folder_))) {
    const std::string name = FromFsPath(entry.path().filename());
    if (name.starts_with("Profile")) profile_copies.push_back(name);
  }
  EXPECT_EQ(profile_copies, std::vector<std::string>{});

  const CliResult next = Cli(Install());
  EXPECT_EQ(next.exit_code, ExitDone) << next.err;
  EXPECT_EQ(next.out_lines.back(), "Finished!");
}

}  // namespace
}  // namespace quaystone::testing
