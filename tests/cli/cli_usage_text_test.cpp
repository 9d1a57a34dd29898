// The command helps, made from the option table, read as the README documents them.
#include <gtest/gtest.h>

#include "cli/cli_usage.h"

namespace quaystone {
namespace {

// Returns the first count lines without the newline that ends the last of them: for "a\nb\nc" and
// 2, end moves from 0 to 1 to 3, which gives "a\nb". A shorter text comes back whole, since the
// loop stops at npos before adding one to it.
std::string FirstLines(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < count && end != std::string::npos; ++line) end = text.find('\n', end + 1);
  return text.substr(0, end);
}

// Brackets mark what may be left out and dots what may be repeated. Inside the parentheses of a
// choice the brackets go, so --ide reads "[--ide SEL]..." for status but "--ide SEL..." for
// uninstall.
TEST(CommandUsage, SynopsesShowRequiredOptionalRepeatedAndAlternativeOptions) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ides", "Usage: quaystone-cli ides [--json]"},
      {"components", "Usage: quaystone-cli components --dir DIR [--ide SEL]... [--json]"},
      {"uninstall",
       "Usage: quaystone-cli uninstall (--ide SEL... | --all) [--log FILE] [--dry-run] [--json]"},
      {"search-new-packages", "Usage: quaystone-cli search-new-packages --dir DIR [--json]"},
      {"profile", "Usage: quaystone-cli profile show|path|export [FILE]|delete [--json] [--force]"},
      {"status", "Usage: quaystone-cli status [--ide SEL]... [--json]"},
  };
  for (const auto& [command, synopsis] : cases) {
    EXPECT_EQ(FirstLines(CommandUsage(command), 1), synopsis);
  }
  // A long synopsis wraps under its first word, never inside an option and its value.
  EXPECT_EQ(
      FirstLines(CommandUsage("install"), 3),
      "Usage: quaystone-cli install --dir DIR [--ide SEL]... [--only NAME]... [--skip NAME]... [--win64]\n"
      "                     [--cpp-builder] [--ide64] [--no-browsing-path] [--no-native-look-and-feel]\n"
      "                     [--on-error continue|stop] [--jobs N] [--log FILE] [--dry-run] [--json]");
  // An unknown command gives empty text and no exception.
  EXPECT_EQ(CommandUsage("frobnicate"), "");
}

TEST(CommandUsage, OptionsStandInOneColumnWithRepeatsMarkedAndValuesExplainedOnce) {
  // The whole text is compared, so spacing counts: "--log FILE", the longest entry with ten
  // characters, has two spaces after it, and "--ide SEL" with nine has three.
  EXPECT_EQ(CommandUsage("uninstall"),
            "Usage: quaystone-cli uninstall (--ide SEL... | --all) [--log FILE] [--dry-run] [--json]\n"
            "\n"
            "Removes what an install put into the IDEs.\n"
            "\n"
            "  --ide SEL   an IDE to work on (repeatable)\n"
            "  --all       every detected IDE\n"
            "  --log FILE  also write the log to FILE\n"
            "  --dry-run   print what the run would do, per IDE, and change nothing\n"
            "  --json      print one JSON document\n"
            "  SEL is an IDE's index as `ides` lists it, its name or its version tag,\n"
            "  ignoring case.\n");
}

}  // namespace
}  // namespace quaystone
