// Child processes through CreateProcessW: the command line reaches the child
// exactly as built, whatever blanks and letters the program's folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

std::string Helper(const char* name) {
  return FromFsPath(std::filesystem::path(QUAYSTONE_TEST_HELPERS_DIR) / (std::string(name) + ".exe"));
}

std::vector<std::string> OutputOf(const ProcessCommand& command, ProcessResult& result) {
  std::vector<std::string> lines;
  result = RunProcess(command, [&](const std::string& line, ProcessStream) { lines.push_back(line); });
  return lines;
}

// A compiler in a folder with blanks and letters outside ASCII, as
// "C:\Program Files (x86)\..." installs are.
class CompilerInOddFolder : public ::testing::Test {
 protected:
  TempDir dir;
  std::string bin = dir / "Program Files (x86)/Büro Studio/bin";
  std::string compiler = bin + "\\dcc32.exe";

  void SetUp() override {
    std::filesystem::create_directories(ToFsPath(bin));
    std::filesystem::copy_file(ToFsPath(Helper("child_echo")), ToFsPath(compiler));
  }
};

TEST_F(CompilerInOddFolder, TheCommandLineIsHandedOverAsBuilt) {
  // The child splits it by the run-time's rules: what it shows is what the
  // line said, quotes and backslashes included.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"\"" + compiler + "\" -B -Q \"-NSSystem;Vcl\" dxCoreRS25.dpk",
       {"-B", "-Q", "-NSSystem;Vcl", "dxCoreRS25.dpk"}},
      {"\"" + compiler + "\" \"-U C:\\a b\\\\\" x\\\"y \"\"", {"-U C:\\a b\\", "x\"y", ""}},
      // Unquoted, as a batch file would write it: the program still starts,
      // and the child splits its own path at the blanks, before "-$D-".
      {compiler + " -$D-", {"-$D-"}},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    ProcessCommand command = ProcessCommand::FromWindowsCommandLine(line);
    command.program = compiler;
    command.windows_command_line = line;
    ProcessResult result;
    const std::vector<std::string> output = OutputOf(command, result);
    ASSERT_TRUE(result.Succeeded()) << result.message;
    std::vector<std::string> arguments;
    for (const std::string& text : output) {
      if (text.starts_with("argv[") && !text.starts_with("argv[0]="))
        arguments.push_back(text.substr(text.find('=') + 1));
    }
    if (line.starts_with('"')) {
      EXPECT_EQ(arguments, expected);
    } else {
      ASSERT_GE(arguments.size(), expected.size());
      EXPECT_EQ(std::vector(arguments.end() - expected.size(), arguments.end()), expected);
    }
  }
}

TEST_F(CompilerInOddFolder, WithoutACommandLineTheArgumentsAreQuotedForTheChild) {
  ProcessCommand command;
  command.program = compiler;
  command.arguments = {"a b", "", "tail\\", "q\"uote", "C:\\x y\\"};
  command.working_folder = dir.path();
  command.environment = {{"QUAYSTONE_CHILD_EXIT_CODE", "3"}};
  ProcessResult result;
  const std::vector<std::string> output = OutputOf(command, result);
  ASSERT_TRUE(result.started) << result.message;
  EXPECT_EQ(result.exit_code, 3);
  const std::vector<std::string> expected = {"argv[1]=a b", "argv[2]=", "argv[3]=tail\\", "argv[4]=q\"uote",
                                             "argv[5]=C:\\x y\\"};
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(output.begin(), output.end(), line), output.end()) << line;
  }
}

TEST_F(CompilerInOddFolder, AMissingProgramNamesItself) {
  ProcessCommand command;
  command.program = bin + "\\dcc64.exe";
  ProcessResult result;
  OutputOf(command, result);
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.message.find("dcc64.exe"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace quaystone
