#include "platform/processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/helper_program.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A program that this test starts, from a folder with a blank and a letter
// outside ASCII, as IDEs lie in "Program Files". (Not this test program
// itself: under Wine a program started from Linux may carry the image name
// of an earlier process with its id.)
TEST(ProcessesTest, ARunningProgramIsListedWithItsFullPath) {
  TempDir dir;
  const std::string bin = dir / "Büro Studio/bin";
  std::filesystem::create_directories(ToFsPath(bin));
  const std::string program = bin + PathDelim + "bds.exe";
  std::filesystem::copy_file(ToFsPath(testing::HelperProgram("child_lines")), ToFsPath(program));
  const std::string go = dir / "go";
  ProcessCommand command;
  command.program = program;
  command.arguments = {"out:started", "wait-for:" + go};
  std::vector<std::string> paths;
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream) {
    if (line != "started") return;
    paths = RunningExecutablePaths();
    WriteFile(go, "");
  });
  ASSERT_TRUE(result.Succeeded()) << result.message;
  std::string listed;
  for (const std::string& path : paths) listed += "\n  " + path;
  EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                          [&](const std::string& path) { return SameText(path, program); }))
      << program << " among" << listed;
}

}  // namespace
}  // namespace quaystone
