/*
 * Checks how ParseArguments reads a command's words against a command entry and an option table.
 * Both are made up here, so changes to the program's own tables do not reach these tests. Words
 * that the user got wrong end in a UsageError, whose full text is compared. A query for an option
 * that the command does not accept is the program's mistake and throws std::logic_error instead.
 */
#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace quaystone {
namespace {

using enum CliCommand;

constexpr CliCommandInfo kTest = {.command = Components, .name = "test"};
// Differs from kTest in the limit alone: the same options are accepted, but two plain words may
// stand beside them.
constexpr CliCommandInfo kTestWithWords = {.command = Components, .name = "test", .max_positionals = 2};
// Uninstall is the command with needs in the table below: --need is required, and one of --ide and
// --all must be chosen.
constexpr CliCommandInfo kChoosing = {.command = Uninstall, .name = "choose"};

// The size has to grow with the list: too small does not compile, and too large adds blank entries
// without a warning. An entry without a value text is a flag. Neither Components nor Uninstall
// accepts --only, which lets the tests meet an option that belongs to other commands.
constexpr std::array<CliOption, 7> kOptions = {{
    {.name = "--dir", .value = "DIR", .accepted_by = Components},
    {.name = "--ide",
     .value = "SEL",
     .repeat = Repeat::Many,
     .accepted_by = Components | Uninstall,
     .alternative_in = Uninstall},
    {.name = "--json", .accepted_by = Components},
    {.name = "--win64", .repeat = Repeat::Many, .accepted_by = Components},
    {.name = "--only", .value = "NAME", .accepted_by = Install | Profile},
    {.name = "--all", .accepted_by = Uninstall, .alternative_in = Uninstall},
    {.name = "--need", .value = "X", .accepted_by = Uninstall, .required_by = Uninstall},
}};

// The words are gone once this returns, so a result that referred to them would dangle. The
// command entries and the options live as long as the program.
ParsedArguments Parse(std::vector<std::string> args, const CliCommandInfo& command = kTest) {
  return ParseArguments(command, args, kOptions);
}

TEST(ParseArguments, ReadsValuesFlagsAndRepeats) {
  const ParsedArguments parsed = Parse({"--dir", "C:\\DevExpress VCL", "--ide=d7", "--json", "--ide",
                                        "RAD Studio 10.2", "--win64", "--win64"});
  EXPECT_EQ(parsed.Value("--dir"), "C:\\DevExpress VCL");
  EXPECT_EQ(parsed.Values("--ide"), (std::vector<std::string>{"d7", "RAD Studio 10.2"}));
  EXPECT_TRUE(parsed.Has("--json"));
  // A repeatable flag leaves one entry for each time it was given, so the size is its count.
  EXPECT_EQ(parsed.Values("--win64").size(), 2u);
  EXPECT_FALSE(Parse({}).Has("--dir"));
  // Empty text can only mean that the option was absent, because "--dir=" is refused.
  EXPECT_EQ(Parse({}).Value("--dir"), "");
  EXPECT_FALSE(parsed.HelpRequested());
}

// Only the first equals sign separates name and value. A following word with one dash is taken as
// the value, whereas one such as --json leaves --dir without its value.
TEST(ParseArguments, AValueMayHoldAnEqualsSignOrADash) {
  EXPECT_EQ(Parse({"--dir=a=b"}).Value("--dir"), "a=b");
  EXPECT_EQ(Parse({"--dir", "-x"}).Value("--dir"), "-x");
}

// Reading goes from left to right, so an unknown option counts only when it stands before the help
// option.
TEST(ParseArguments, HelpEndsTheReading) {
  const ParsedArguments parsed = Parse({"--json", "--help", "--bogus"});
  EXPECT_TRUE(parsed.HelpRequested());
  EXPECT_TRUE(Parse({"-h"}).HelpRequested());
  EXPECT_THROW(Parse({"--bogus", "--help"}), UsageError);
  // Help is wanted before the command's needs are: neither the required option nor an alternative.
  EXPECT_TRUE(Parse({"--help"}, kChoosing).HelpRequested());
}

TEST(ParseArguments, PositionalsUpToTheLimit) {
  EXPECT_EQ(Parse({"export", "--json", "file.ini"}, kTestWithWords).Positionals(),
            (std::vector<std::string>{"export", "file.ini"}));
}

TEST(ParseArguments, RefusesWhatTheCommandDoesNotTake) {
  struct RefusedCase {
    std::vector<std::string> args;
    const CliCommandInfo* command;
    std::string message;
  };
  // Each row breaks one rule, so its message does not depend on which check runs first. Choosing
  // no alternative and choosing both give the same message.
  const std::vector<RefusedCase> cases = {
      {{"--bogus", "x"}, &kTest, "test: unknown option --bogus"},
      // An option of other commands is named as theirs.
      {{"--only", "x"}, &kTest, "test: unknown option --only (an option of install, profile)"},
      {{"--dir"}, &kTest, "test: --dir needs a value"},
      {{"--dir", "--json"}, &kTest, "test: --dir needs a value"},
      {{"--dir="}, &kTest, "test: --dir needs a value"},
      {{"--dir", "a", "--dir", "b"}, &kTest, "test: --dir is given more than once"},
      {{"--dir", "a", "--dir=a"}, &kTest, "test: --dir is given more than once"},
      {{"--json", "--json"}, &kTest, "test: --json is given more than once"},
      {{"--json=1"}, &kTest, "test: --json takes no value"},
      {{"stray"}, &kTest, "test: unexpected argument \"stray\""},
      {{"a", "b", "c"}, &kTestWithWords, "test: unexpected argument \"c\""},
      {{"--all"}, &kChoosing, "choose: --need X is required"},
      {{"--need", "1"}, &kChoosing, "choose: give either --ide SEL (one or more) or --all"},
      {{"--need", "1", "--all", "--ide", "0"},
       &kChoosing,
       "choose: give either --ide SEL (one or more) or --all"},
  };
  for (const RefusedCase& refused : cases) {
    // Caught by hand because the text matters as well as the type. An exception of another type
    // leaves the loop and fails the test.
    try {
      Parse(refused.args, *refused.command);
      ADD_FAILURE() << "no error for " << ::testing::PrintToString(refused.args);
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), refused.message);
    }
  }
}

TEST(ParseArguments, OneAlternativeIsEnoughAndMayRepeat) {
  EXPECT_TRUE(Parse({"--need", "1", "--all"}, kChoosing).Has("--all"));
  EXPECT_EQ(Parse({"--need", "1", "--ide", "0", "--ide", "1"}, kChoosing).Values("--ide").size(), 2u);
}

TEST(ParseArguments, ACommandAskingForAnOptionItDoesNotAcceptIsAProgramFault) {
  const ParsedArguments parsed = Parse({"--json"});
  // The first two are in the table but belong to other commands; the last is in no entry.
  for (const char* name : {"--only", "--all", "--jsn"}) {
    EXPECT_THROW(parsed.Has(name), std::logic_error) << name;
    EXPECT_THROW(parsed.Values(name), std::logic_error) << name;
  }
}

}  // namespace
}  // namespace quaystone
