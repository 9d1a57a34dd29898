// What a POSIX system tells about a child that did not run or did not end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/helper_program.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::HelperProgram;
using testing::TempDir;
using testing::WriteFile;

TEST(ProcessPosix, AChildKilledBySignalFails) {
  std::vector<std::string> out;
  ProcessCommand command;
  command.program = HelperProgram("child_abort");
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
    // Only standard output is collected, so whatever the system or the C library prints to
    // standard error on an abort cannot upset the comparison below.
    if (stream == ProcessStream::StandardOutput) out.push_back(line);
  });
  // A child that ran and was then killed counts as started; the failure shows in Succeeded() and
  // in the message.
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.Succeeded());
  EXPECT_NE(result.message.find(command.program), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("signal"), std::string::npos) << result.message;
  // The line written before the abort still reaches the callback.
  EXPECT_EQ(out, (std::vector<std::string>{"about to abort"}));
}

TEST(ProcessPosix, TheReasonAProgramCannotStartIsTheSystemsOwn) {
  TempDir dir;
  // Written without execute permission, so the start fails on that before the content matters.
  WriteFile(dir / "not_executable.exe", "MZ");
  WriteFile(dir / "not_a_program.exe", "echo should never run\n");
  // With execute permission the file gets past that check, and the start fails on its content
  // instead.
  std::filesystem::permissions(dir / "not_a_program.exe", std::filesystem::perms::owner_all);
  // Each reason is the system's own text for one error: no such path, no permission, and a format
  // it cannot execute.
  const std::pair<std::string, std::string> cases[] = {
      {dir / "missing/dcc32.exe", "No such file"},
      {dir / "not_executable.exe", "Permission denied"},
      // No shell steps in for a file that the system cannot execute.
      {dir / "not_a_program.exe", "Exec format error"},
  };
  for (const auto& [program, reason] : cases) {
    ProcessCommand command;
    command.program = program;
    const ProcessResult result = RunProcess(command, [](const std::string&, ProcessStream) {});
    EXPECT_FALSE(result.started) << program;
    // The message names the program first and then gives the reason, so the two are looked for
    // separately.
    EXPECT_NE(result.message.find("Cannot start " + program + ": "), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(reason), std::string::npos) << result.message;
  }
}

}  // namespace
}  // namespace quaystone
