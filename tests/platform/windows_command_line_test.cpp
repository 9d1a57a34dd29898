#include "platform/windows_command_line.h"

#include <gtest/gtest.h>

#include "platform/process.h"

namespace quaystone {
namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
  const char* command_line;
  Arguments expected;
};

TEST(WindowsCommandLine, SplitsByTheRunTimeRules) {
  const SplitCase cases[] = {
      // The argument rules, after a plain program name.
      {R"(p "a b c" d e)", {"p", "a b c", "d", "e"}},
      {R"(p "ab\"c" "\\" d)", {"p", R"(ab"c)", R"(\)", "d"}},
      {R"(p a\\\b d"e f"g h)", {"p", R"(a\\\b)", "de fg", "h"}},
      {R"(p a\\\"b c d)", {"p", R"(a\"b)", "c", "d"}},
      {R"(p a\\\\"b c" d e)", {"p", R"(a\\b c)", "d", "e"}},
      {R"(p a"b"" c d)", {"p", R"(ab" c d)"}},
      {R"(p "" "")", {"p", "", ""}},
      {"p \t a\t\tb  ", {"p", "a", "b"}},
      {R"(p -U"C:\Program Files\lib" -LE"/bpl")", {"p", R"(-UC:\Program Files\lib)", "-LE/bpl"}},
      {R"(p "C:\dir\" next)", {"p", R"(C:\dir" next)"}},
      {"p \"Bücher ñ\" \xE6\x97\xA5", {"p", "Bücher ñ", "\xE6\x97\xA5"}},
      // The program name: quotes toggle, backslashes are plain.
      {R"("C:\Program Files\bin\dcc32.exe" x.dpk)", {R"(C:\Program Files\bin\dcc32.exe)", "x.dpk"}},
      {R"(C:\a\"b c"\d.exe e)", {R"(C:\a\b c\d.exe)", "e"}},
      {R"(C:\dir\ x)", {R"(C:\dir\)", "x"}},
      {R"("a b"c d)", {"a bc", "d"}},
      {" x", {"", "x"}},
      {"", {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitWindowsCommandLine(c.command_line), c.expected) << c.command_line;
  }
}

TEST(WindowsCommandLine, QuotedArgumentsSplitBackUnchanged) {
  const Arguments arguments = {"plain",
                               "",
                               "two words",
                               R"(C:\Program Files\)",
                               R"(a\"b)",
                               R"(\\)",
                               R"(end\\)",
                               "\"",
                               R"(""")",
                               "tab\there",
                               "new\nl",
                               "Bücher ñ",
                               R"(-U"x")",
                               R"(a\\\"b c)",
                               R"(\\server\share\)"};
  std::string line = QuoteWindowsProgramName("/opt/my tools/dcc32.exe");
  for (const std::string& argument : arguments) line += " " + QuoteWindowsArgument(argument);

  Arguments expected = {"/opt/my tools/dcc32.exe"};
  expected.insert(expected.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(SplitWindowsCommandLine(line), expected) << line;
  EXPECT_EQ(QuoteWindowsArgument("plain"), "plain");
  EXPECT_EQ(QuoteWindowsArgument(R"(C:\Program Files\)"), R"("C:\Program Files\\")");
  EXPECT_EQ(QuoteWindowsProgramName(R"(C:\bin\dcc32.exe)"), R"(C:\bin\dcc32.exe)");
}

TEST(WindowsCommandLine, CommandTakesTheFirstTokenAsProgram) {
  const ProcessCommand command =
      ProcessCommand::FromWindowsCommandLine(R"("/ide dir/dcc32.exe" "/pkgs/a b.dpk" -U"/lib")");
  EXPECT_EQ(command.program, "/ide dir/dcc32.exe");
  EXPECT_EQ(command.arguments, (Arguments{"/pkgs/a b.dpk", "-U/lib"}));
  EXPECT_EQ(command.windows_command_line, R"("/ide dir/dcc32.exe" "/pkgs/a b.dpk" -U"/lib")");
}

}  // namespace
}  // namespace quaystone
