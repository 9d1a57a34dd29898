/*
 * Starts a program, waits for it to end and hands back its exit code with its two output streams
 * kept apart; the fixture adds a temporary folder and clears the known-folder overrides that a
 * test may have set.
 */
#pragma once

// Runs quaystone-sandbox as its executable, the way a user runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace quaystone::testing {

struct ToolRun {
  int exit_code = -1;
  std::vector<std::string> out;
  std::string err;
};

inline ToolRun RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  ProcessCommand command;
  command.program = program;
  command.arguments = arguments;
  command.working_folder = folder;
  ToolRun run;
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
    if (stream == ProcessStream::StandardOutput) {
      run.out.push_back(line);
    } else {
      run.err += line + "\n";
    }
  });
  // A program that did not start fails the test here but does not end it, so the caller still gets
  // a ToolRun to check.
  EXPECT_TRUE(result.started) << result.message;
  run.exit_code = result.exit_code;
  return run;
}

inline ToolRun RunTool(const std::vector<std::string>& arguments) {
  return RunCommand(QUAYSTONE_SANDBOX_TOOL, arguments, {});
}

inline std::string Join(const std::string& folder, const std::string& name) {
  return IncludeTrailingPathDelimiter(folder) + name;
}

class SandboxToolTest : public ::testing::Test {
 protected:
  // Cleared after each test, so that one test's folders do not reach the next.
  void TearDown() override {
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  }

  TempDir dir_;
};

}  // namespace quaystone::testing
