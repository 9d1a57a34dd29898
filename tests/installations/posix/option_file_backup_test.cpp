// A backup copy of the option file that the disk cannot take (here a file
// size limit, as a full disk) leaves no part of a copy behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "installations/option_file.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Writes past the limit fail with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_signal_);
  }

 private:
  rlimit previous_{};
  void (*previous_signal_)(int) = nullptr;
};

TEST(OptionFileBackup, ABackupCopyThatFailsLeavesNoBackupFileAndTheOptionFileWhole) {
  TempDir dir;
  const std::string path = dir / "EnvOptions.proj";
  const std::string old_text = "<Project>\n" + std::string(4096, ' ') + "\n</Project>\n";
  WriteFile(path, old_text);
  {
    const FileSizeLimit limit(16);
    EXPECT_THROW(WriteOptionFile(path, {"<Project/>\n", OptionFileEncoding::Utf8}), Error);
  }
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(path + ".bak")));
  EXPECT_EQ(ReadFile(path), old_text);
}

}  // namespace
}  // namespace quaystone
