/*
 * Runs small helper programs through RunProcess and checks what comes back: the lines of each
 * stream, the exit code and the message of a failed start, and also how arguments, folder and
 * environment reach the child. Plain runs go through RunHelper, which fills a ProcessCommand and
 * collects the lines in a Captured; the other tests fill in the command themselves. child_lines
 * works through its arguments in order, so its argument list reads as a script of what the child
 * does.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "platform/paths.h"
#include "platform/windows_command_line.h"
#include "support/helper_program.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

std::string Helper(const char* name) { return testing::HelperProgram(name); }

struct Captured {
  std::vector<std::string> out;
  std::vector<std::string> err;
  // The callback holds a pointer to this object, so the Captured has to stay in place until
  // RunProcess returns.
  ProcessLineCallback Callback() {
    return [this](const std::string& line, ProcessStream stream) {
      (stream == ProcessStream::StandardOutput ? out : err).push_back(line);
    };
  }
};

ProcessResult RunHelper(const char* helper, std::vector<std::string> arguments, Captured& captured,
                        std::string working_folder = {}) {
  ProcessCommand command;
  command.program = Helper(helper);
  command.arguments = std::move(arguments);
  command.working_folder = std::move(working_folder);
  return RunProcess(command, captured.Callback());
}

TEST(Process, HandsOverEachStreamsLinesInOrderWhateverTheirLineEnd) {
  Captured captured;
  const ProcessResult result = RunHelper(
      "child_lines", {"out:one", "err:first error", "out-crlf:two", "out:", "err-crlf-less:x"}, captured);
  // An unknown step makes the helper complain and exit 99; that is checked too.
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_code, 99);
  EXPECT_FALSE(result.Succeeded());
  // "two" arrives without its CR, and the step "out:" gives an empty line that is handed over, not
  // dropped.
  EXPECT_EQ(captured.out, (std::vector<std::string>{"one", "two", ""}));
  EXPECT_EQ(captured.err,
            (std::vector<std::string>{"first error", "child_lines: unknown step err-crlf-less:x"}));

  // Text without a line end is held until more follows or the stream ends: "par" and "tial" come
  // as one line, "partial".
  Captured unterminated;
  const ProcessResult plain =
      RunHelper("child_lines", {"out-noeol:par", "out-noeol:tial", "err-noeol:last"}, unterminated);
  EXPECT_TRUE(plain.Succeeded());
  EXPECT_EQ(unterminated.out, (std::vector<std::string>{"partial"}));
  EXPECT_EQ(unterminated.err, (std::vector<std::string>{"last"}));
}

TEST(Process, AnswersTheExitCode) {
  // 255 is the highest exit code that a POSIX parent gets back, since only the low eight bits are
  // passed on.
  for (const int code : {0, 1, 3, 255}) {
    Captured captured;
    const ProcessResult result = RunHelper("child_lines", {"exit:" + std::to_string(code)}, captured);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_code, code);
    EXPECT_EQ(result.Succeeded(), code == 0);
    EXPECT_TRUE(result.message.empty());
    // A child that writes nothing produces no line at all.
    EXPECT_TRUE(captured.out.empty() && captured.err.empty());
  }
}

TEST(Process, HandsOverLinesWhileTheChildStillRuns) {
  TempDir dir;
  const std::string go = dir / "go";
  std::vector<std::string> seen;
  ProcessCommand command;
  command.program = Helper("child_lines");
  command.arguments = {"out:before", "wait-for:" + go, "out:after"};
  // The child prints its second line only once the first has reached us.
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream) {
    seen.push_back(line);
    // Lines held back until the exit would leave the child waiting for a file that only this
    // callback creates.
    if (line == "before") WriteFile(go, "");
  });
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
}

TEST(Process, ReadsMegabytesFromBothStreamsWithoutBlocking) {
  Captured captured;
  const ProcessResult result = RunHelper("child_bulk", {"4"}, captured);
  ASSERT_TRUE(result.Succeeded()) << result.message;
  // Integer division gives 41943 lines of 100 bytes, the line end included. That is far more than
  // a pipe holds, so a reader that drained one stream before the other would leave the child stuck
  // in a write.
  const std::size_t expected_lines = 4 * 1024 * 1024 / 100;
  for (const auto* lines : {&captured.out, &captured.err}) {
    ASSERT_EQ(lines->size(), expected_lines);
    const char* name = lines == &captured.out ? "out" : "err";
    for (std::size_t i = 0; i < lines->size(); ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%08zu", i);
      const std::string& line = (*lines)[i];
      // Twelve characters hold the stream's name, a blank and the line's index, as in "out
      // 00000007", so a lost, doubled or swapped line shows. ASSERT stops at the first bad line
      // instead of reporting thousands.
      ASSERT_TRUE(line.size() == 99 && line.substr(0, 12) == std::string(name) + " " + number) << line;
    }
  }
}

TEST(Process, SaysWhyAProgramCannotStart) {
  TempDir dir;
  WriteFile(dir / "not_executable.exe", "MZ");
  WriteFile(dir / "not_a_program.exe", "echo should never run\n");
  // With the permission to execute in place, only the content can make this start fail; the file
  // above keeps its default mode.
  std::filesystem::permissions(dir / "not_a_program.exe", std::filesystem::perms::owner_all);
  // The system's own reasons are checked in the tests of each system.
  const std::pair<std::string, std::string> cases[] = {
      {dir / "missing/dcc32.exe", ""},
      {dir / "not_executable.exe", ""},
      // No shell steps in for a file that the system cannot execute.
      {dir / "not_a_program.exe", ""},
      {Helper("child_lines"), dir / "no folder"},
  };
  for (const auto& [program, working_folder] : cases) {
    Captured captured;
    ProcessCommand command;
    command.program = program;
    command.working_folder = working_folder;
    const ProcessResult result = RunProcess(command, captured.Callback());
    EXPECT_FALSE(result.started) << program;
    EXPECT_FALSE(result.Succeeded());
    EXPECT_NE(result.message.find("Cannot start " + program + ": "), std::string::npos) << result.message;
    if (!working_folder.empty()) {
      EXPECT_NE(result.message.find("the working folder " + working_folder + " does not exist"),
                std::string::npos)
          << result.message;
    }
    EXPECT_TRUE(captured.out.empty() && captured.err.empty());
  }
}

TEST(Process, ArgumentsAndWorkingFolderReachTheChildExactly) {
  TempDir dir;
  const std::string folder = dir / "Bücher und 'Hefte' $x";
  std::filesystem::create_directories(ToFsPath(folder));
  // Blanks, the empty argument, quotes and backslashes before a quote or at the end are where
  // Windows quoting is delicate; the dollar, backquote and pipe would change if a shell took part.
  const std::vector<std::string> arguments = {
      "two words",         "",      R"(say "hi")",    R"(C:\dir\)", R"(\\"\)",
      "tab\tand\nnewline", "ñ日本", "$HOME;`ls`|&>x", "-U\"/a b\""};
  const std::string program = Helper("child_echo");
  std::vector<std::string> expected = {"cwd=" + folder, "argv[0]=" + program};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    expected.push_back("argv[" + std::to_string(i + 1) + "]=" + arguments[i]);
  }

  Captured direct;
  ProcessCommand command;
  command.program = program;
  command.arguments = arguments;
  command.working_folder = folder;
  ASSERT_TRUE(RunProcess(command, direct.Callback()).Succeeded());

  // The same arguments through a Windows command line built with the quoting rule.
  std::string line = QuoteWindowsProgramName(program);
  for (const std::string& argument : arguments) line += " " + QuoteWindowsArgument(argument);
  // Splitting the line must undo the quoting, so both runs have to echo the same text.
  ProcessCommand split = ProcessCommand::FromWindowsCommandLine(line);
  split.working_folder = folder;
  Captured through_line;
  ASSERT_TRUE(RunProcess(split, through_line.Callback()).Succeeded());

  // The newline inside an argument splits the echoed text into two lines.
  auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };
  EXPECT_EQ(joined(direct.out), joined(expected));
  EXPECT_EQ(joined(through_line.out), joined(expected));
}

TEST(Process, ARelativeProgramIsTakenFromThisProcesssFolderNotTheChilds) {
  TempDir dir;
  const std::string program = FromFsPath(std::filesystem::relative(ToFsPath(Helper("child_echo"))));
  ASSERT_NE(program.front(), '/');
  ProcessCommand command;
  command.program = program;
  // The relative path is worked out from this process's folder and would lead elsewhere from the
  // child's, so a start that succeeds shows which folder counted.
  command.working_folder = dir.path();
  Captured captured;
  ASSERT_TRUE(RunProcess(command, captured.Callback()).Succeeded());
  EXPECT_EQ(captured.out, (std::vector<std::string>{"cwd=" + dir.path(), "argv[0]=" + program}));
}

TEST(Process, SetsVariablesOnTopOfOrInsteadOfTheEnvironment) {
  // The expected text below is built from getenv("PATH"), which must not be null there.
  ASSERT_NE(std::getenv("PATH"), nullptr);
  ProcessCommand command;
  command.program = Helper("child_lines");
  command.arguments = {"env:QUAYSTONE_CHILD_VALUE", "env:PATH"};
  command.environment = {{"QUAYSTONE_CHILD_VALUE", "a b;c"}};

  Captured inherited;
  ASSERT_TRUE(RunProcess(command, inherited.Callback()).Succeeded());
  EXPECT_EQ(inherited.out, (std::vector<std::string>{"QUAYSTONE_CHILD_VALUE=a b;c",
                                                     std::string("PATH=") + std::getenv("PATH")}));

  // Now the child gets the listed variables alone, and its PATH is gone.
  command.inherit_environment = false;
  Captured alone;
  ASSERT_TRUE(RunProcess(command, alone.Callback()).Succeeded());
  EXPECT_EQ(alone.out, (std::vector<std::string>{"QUAYSTONE_CHILD_VALUE=a b;c", "PATH unset"}));
}

TEST(Process, ACallbackThatThrowsEndsTheChild) {
  ProcessCommand command;
  command.program = Helper("child_lines");
  // The child is asleep when the callback throws, so the time limit below tells a child that was
  // ended from one that was waited for.
  command.arguments = {"out:stop here", "sleep:20000", "out:never"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(
      RunProcess(command, [](const std::string&, ProcessStream) { throw std::runtime_error("stop"); }),
      std::runtime_error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace quaystone
