#include "cli/cli_arguments.h"

#include <gtest/gtest.h>

#include <array>

namespace quaystone {
namespace {

constexpr std::array<OptionSpec, 4> kSpecs = {
    {{"--dir", true}, {"--ide", true, true}, {"--json"}, {"--win64", false, true}}};

ParsedArguments Parse(std::vector<std::string> args, std::size_t max_positionals = 0) {
  return ParseArguments("test", args, kSpecs, max_positionals);
}

TEST(ParseArguments, ReadsValuesFlagsAndRepeats) {
  const ParsedArguments parsed = Parse({"--dir", "C:\\DevExpress VCL", "--ide=d7", "--json", "--ide",
                                        "RAD Studio 10.2", "--win64", "--win64"});
  EXPECT_EQ(parsed.Value("--dir"), "C:\\DevExpress VCL");
  EXPECT_EQ(parsed.Values("--ide"), (std::vector<std::string>{"d7", "RAD Studio 10.2"}));
  EXPECT_TRUE(parsed.Has("--json"));
  EXPECT_EQ(parsed.Values("--win64").size(), 2u);
  EXPECT_FALSE(parsed.Has("--only"));
  EXPECT_EQ(parsed.Value("--only"), "");
  EXPECT_FALSE(parsed.HelpRequested());
}

TEST(ParseArguments, AValueMayHoldAnEqualsSignOrADash) {
  EXPECT_EQ(Parse({"--dir=a=b"}).Value("--dir"), "a=b");
  EXPECT_EQ(Parse({"--dir", "-x"}).Value("--dir"), "-x");
}

TEST(ParseArguments, HelpEndsTheReading) {
  const ParsedArguments parsed = Parse({"--json", "--help", "--bogus"});
  EXPECT_TRUE(parsed.HelpRequested());
  EXPECT_TRUE(Parse({"-h"}).HelpRequested());
  EXPECT_THROW(Parse({"--bogus", "--help"}), UsageError);
}

TEST(ParseArguments, PositionalsUpToTheLimit) {
  EXPECT_EQ(Parse({"export", "--json", "file.ini"}, 2).Positionals(),
            (std::vector<std::string>{"export", "file.ini"}));
}

TEST(ParseArguments, RefusesWhatTheCommandDoesNotTake) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--only", "x"}, "test: unknown option --only"},
      {{"--dir"}, "test: --dir needs a value"},
      {{"--dir", "--json"}, "test: --dir needs a value"},
      {{"--dir="}, "test: --dir needs a value"},
      {{"--dir", "a", "--dir", "b"}, "test: --dir is given more than once"},
      {{"--json", "--json"}, "test: --json is given more than once"},
      {{"--json=1"}, "test: --json takes no value"},
      {{"stray"}, "test: unexpected argument \"stray\""},
  };
  for (const auto& [args, message] : cases) {
    try {
      Parse(args);
      ADD_FAILURE() << "no error for " << ::testing::PrintToString(args);
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace quaystone
