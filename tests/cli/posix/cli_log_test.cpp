#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"

namespace quaystone::testing {
namespace {

// A file system of 4 KB mounted on folder for as long as it lives, where the
// test may mount one (as root).
class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    mounted_ = geteuid() == 0 && mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=4k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

class CliLogTest : public CliSandboxTest {};

// The log of an uninstall of every catalogue package is far larger than the
// room left for it: the run goes on to its end, says at once that the log is
// lost, and ends with exit code 4.
TEST_F(CliLogTest, ALogThatCannotBeWrittenIsReportedAtOnceAndInTheExitCode) {
  const SmallFileSystem small(dir_ / "small");
  struct Case {
    const char* what;
    std::string log_file;
    bool available;
  };
  const Case cases[] = {
      {"a full device", "/dev/full", std::filesystem::exists("/dev/full")},
      {"a small file system that fills", dir_ / "small/run.log", small.Mounted()},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.available) {
      std::cout << "skipped: " << c.what << " (not available here)\n";
      continue;
    }
    ++run;
    const CliResult result = Cli({"uninstall", "--all", "--log", c.log_file});
    EXPECT_EQ(result.exit_code, ExitStoppedOrFailed);
    EXPECT_EQ(result.out_lines.back(), "Finished!");
    EXPECT_EQ(RunMessages(result.err),
              "Cannot write the log file " + c.log_file +
                  ": No space left on device; the log goes on on standard output only.\n"
                  "The log file " +
                  c.log_file + " is incomplete.\n");
    if (c.log_file != "/dev/full") {
      std::vector<std::string> log;
      std::copy_if(result.out_lines.begin(), result.out_lines.end(), std::back_inserter(log),
                   [](const std::string& line) { return !line.starts_with("> "); });
      const std::string written = ReadFile(c.log_file);
      EXPECT_TRUE(JoinLines(log).starts_with(written));
      EXPECT_LT(written.size(), JoinLines(log).size());
    }
  }
  if (run == 0) GTEST_SKIP() << "neither /dev/full nor a small file system here";
}

}  // namespace
}  // namespace quaystone::testing
