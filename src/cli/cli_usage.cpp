/*
 * Builds the help texts from the command table and the option table, so an entry added to either
 * shows up without a change here. CommandUsage looks the name up, then joins the synopsis, the
 * capitalised summary, the option lines, the command's notes and the value help, in that order.
 * OptionsOf picks a command's options in table order, and both the synopsis and the option list
 * draw on it. WrapWords breaks the lines of both, counting columns in bytes.
 */
#include "cli/cli_usage.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/cli_command_table.h"
#include "cli/cli_options.h"

namespace quaystone {
namespace {

constexpr std::size_t kLineWidth = 100;

// Joins the words with blanks into lines of at most kLineWidth (a longer word
// stands alone); each line after the first starts with indent blanks.
std::string WrapWords(const std::vector<std::string>& words, std::size_t first_column, std::size_t indent) {
  std::string text;
  std::size_t column = first_column;
  for (const std::string& word : words) {
    // The 1 is the blank before the word: at column 95 a word of 4 still fits (100), one of 5
    // (101) starts a new line. The first word is never moved down, since text is still empty.
    if (!text.empty() && column + 1 + word.size() > kLineWidth) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!text.empty()) {
      text += " ";
      ++column;
    }
    text += word;
    column += word.size();
  }
  return text;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    // Without a further blank, find gives npos; min turns that into the text's end, which makes
    // this the last round.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // A run of blanks gives end == start and so no empty word.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::vector<const CliOption*> OptionsOf(CliCommand command) {
  std::vector<const CliOption*> options;
  for (const CliOption& option : CliOptions()) {
    // The pointers lead into the table behind CliOptions(), which must outlive the list.
    if (option.accepted_by.Contains(command)) options.push_back(&option);
  }
  return options;
}

// One synopsis word per option; the command's alternatives form one group
// where the first of them stands: "(--ide SEL... | --all)".
std::vector<std::string> OptionSynopsis(CliCommand command) {
  std::vector<std::string> words;
  std::string alternatives;
  std::size_t alternatives_at = 0;
  for (const CliOption* option : OptionsOf(command)) {
    const std::string repeat = option->repeat == Repeat::Many ? "..." : "";
    const std::string text = OptionWithValue(*option);
    // Tested before required_by, so an option that is in both sets goes into the group and is not
    // listed twice.
    if (option->alternative_in.Contains(command)) {
      // An index rather than an iterator, because later push_backs may reallocate words. With
      // "--dir DIR" ahead of the alternatives it is 1, and the group later goes in there, before
      // any option that followed.
      if (alternatives.empty()) alternatives_at = words.size();
      alternatives += (alternatives.empty() ? "" : " | ") + text + repeat;
    } else if (option->required_by.Contains(command)) {
      words.push_back(text + repeat);
    } else {
      words.push_back("[" + text + "]" + repeat);
    }
  }
  if (!alternatives.empty()) {
    const auto at = words.begin() + static_cast<std::ptrdiff_t>(alternatives_at);
    // Split again at the blanks so that a long group can wrap; the other options stay one word,
    // which keeps a value on its option's line.
    const auto group = SplitWords("(" + alternatives + ")");
    words.insert(at, group.begin(), group.end());
  }
  return words;
}

std::string Synopsis(const CliCommandInfo& info) {
  const std::string lead = "Usage: quaystone-cli ";
  std::vector<std::string> words = {std::string(info.name)};
  if (!info.arguments.empty()) words.emplace_back(info.arguments);
  const std::vector<std::string> options = OptionSynopsis(info.command);
  words.insert(words.end(), options.begin(), options.end());
  return lead + WrapWords(words, lead.size(), lead.size()) + "\n";
}

struct OptionDetails {
  std::string lines;       // one per option
  std::string value_help;  // what their values may be
};

OptionDetails DescribeOptions(CliCommand command) {
  const std::vector<const CliOption*> options = OptionsOf(command);
  std::size_t width = 0;
  for (const CliOption* option : options) width = std::max(width, OptionWithValue(*option).size());
  // Two blanks of margin, the longest name, two blanks of gap: with "--dir DIR" (9) as the
  // longest, help starts at column 13, and "--all" is padded with 13 - 2 - 5 = 6 blanks.
  const std::size_t help_column = 2 + width + 2;
  std::string text;
  std::string value_help;
  for (const CliOption* option : options) {
    const std::string name = OptionWithValue(*option);
    std::string help(option->help);
    if (option->repeat == Repeat::Many) help += " (repeatable)";
    text += "  " + name + std::string(help_column - 2 - name.size(), ' ') +
            WrapWords(SplitWords(help), help_column, help_column) + "\n";
    // Joined without a separator, so each value_help has to bring its own line ends.
    value_help += option->value_help;
  }
  return {text, value_help};
}

}  // namespace

std::string ProgramUsage() {
  std::string text =
      "Usage: quaystone-cli COMMAND [options]\n"
      "       quaystone-cli --help | --version | help COMMAND\n"
      "\n"
      "Commands:\n";
  for (const CliCommandInfo& command : CliCommands()) {
    // The subtraction is unsigned, so a command name may have at most 22 characters.
    text += "  " + std::string(command.name) + std::string(22 - command.name.size(), ' ') +
            std::string(command.summary) + "\n";
  }
  text +=
      "\n"
      "quaystone-cli COMMAND --help (or help COMMAND) tells more about a command.\n"
      "\n"
      "Exit codes: 0 done, 1 done with package errors, 2 bad usage or bad input,\n"
      "3 a detected IDE is running, 4 stopped or failed.\n";
  return text;
}

std::string CommandUsage(std::string_view command) {
  const std::optional<CliCommand> found = FindCommand(command);
  if (!found) return {};
  const CliCommandInfo& info = CommandInfo(*found);
  std::string summary(info.summary);
  summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  const OptionDetails details = DescribeOptions(info.command);
  return Synopsis(info) + "\n" + summary + ".\n\n" + details.lines + std::string(info.notes) +
         details.value_help;
}

}  // namespace quaystone
