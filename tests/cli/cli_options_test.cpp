// The option table's entries agree with each other, so that a new entry cannot
// declare what the parser and the help would read two ways.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <set>

namespace quaystone {
namespace {

std::string Names(CommandSet commands) {
  std::string names;
  for (const CliCommandInfo& info : CliCommands()) {
    if (commands.Contains(info.command))
      names += std::string(names.empty() ? "" : " ") + std::string(info.name);
  }
  return names;
}

TEST(CliOptionTable, EveryEntryIsWholeAndNamedOnce) {
  std::set<std::string_view> names;
  for (const CliOption& option : CliOptions()) {
    SCOPED_TRACE(std::string(option.name));
    EXPECT_TRUE(option.name.starts_with("--") && option.name.size() > 2);
    EXPECT_EQ(option.name.find('='), std::string_view::npos);
    EXPECT_TRUE(names.insert(option.name).second) << "declared twice";
    EXPECT_FALSE(option.accepted_by.Empty()) << "no command takes it";
    EXPECT_FALSE(option.help.empty());
    for (const CliCommandInfo& info : CliCommands()) {
      if (option.accepted_by.Contains(info.command)) continue;
      EXPECT_FALSE(option.required_by.Contains(info.command))
          << "required by " << info.name << ", which does not take it";
      EXPECT_FALSE(option.alternative_in.Contains(info.command)) << "an alternative in " << info.name;
    }
    // Only install reads the install options; an install option with a value would be read as a flag.
    if (option.install_option.change != OptionChange::None) {
      EXPECT_EQ(Names(option.accepted_by), "install");
      EXPECT_TRUE(option.value.empty());
    }
  }
}

TEST(CliOptionTable, AlternativesComeInGroupsOfTwoOrMoreAndAreNeverAlsoRequired) {
  for (const CliCommandInfo& info : CliCommands()) {
    SCOPED_TRACE(std::string(info.name));
    std::size_t alternatives = 0;
    for (const CliOption& option : CliOptions()) {
      if (!option.alternative_in.Contains(info.command)) continue;
      ++alternatives;
      EXPECT_FALSE(option.required_by.Contains(info.command)) << option.name;
    }
    EXPECT_NE(alternatives, 1u) << "one alternative is a required option";
  }
}

}  // namespace
}  // namespace quaystone
