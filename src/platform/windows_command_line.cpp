/*
 * Splits Windows command lines into arguments and quotes single arguments so that they split back
 * unchanged. SplitWindowsCommandLine moves one position through the line: each reader starts there
 * and returns where it stopped. ProcessCommand is filled from that split.
 */
#include "platform/windows_command_line.h"

#include <iterator>

#include "platform/process.h"

namespace quaystone {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// The program name: quotes toggle, nothing is escaped.
std::size_t ReadProgramName(std::string_view line, std::string& name) {
  bool quoted = false;
  std::size_t pos = 0;
  for (; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && IsSeparator(c)) {
      break;
    } else {
      name.push_back(c);
    }
  }
  return pos;
}

// Expects pos on a character that is not a separator, and returns the position of the separator or
// line end that stopped it.
std::size_t ReadArgument(std::string_view line, std::size_t pos, std::string& argument) {
  bool quoted = false;
  while (pos < line.size()) {
    std::size_t backslashes = 0;
    while (pos < line.size() && line[pos] == '\\') {
      ++backslashes;
      ++pos;
    }
    if (pos < line.size() && line[pos] == '"') {
      // Three backslashes and a quote give one backslash and a literal quote; two give one
      // backslash, and the quote switches quoting.
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument.push_back('"');
      } else if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
        // Inside quotes, a""b gives a"b and quoting stays on; both quotes are skipped.
        argument.push_back('"');
        ++pos;
      } else {
        quoted = !quoted;
      }
      ++pos;
      continue;
    }
    argument.append(backslashes, '\\');
    // Tested after the append, so backslashes at the end of the line are kept.
    if (pos >= line.size() || (!quoted && IsSeparator(line[pos]))) break;
    argument.push_back(line[pos]);
    ++pos;
  }
  return pos;
}

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line) {
  std::vector<std::string> arguments;
  if (command_line.empty()) return arguments;
  std::string program;
  std::size_t pos = ReadProgramName(command_line, program);
  arguments.push_back(std::move(program));
  for (;;) {
    while (pos < command_line.size() && IsSeparator(command_line[pos])) ++pos;
    if (pos >= command_line.size()) break;
    std::string argument;
    pos = ReadArgument(command_line, pos, argument);
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::string QuoteWindowsArgument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  return QuoteWindowsValue(argument);
}

std::string QuoteWindowsValue(std::string_view value) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : value) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // One backslash before a quote is written as three, which ReadArgument halves to one, the
      // odd one escaping the quote.
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  // These would stand before the closing quote and escape it if left single.
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

std::string QuoteWindowsProgramName(std::string_view program) {
  if (program.find_first_of(" \t") == std::string_view::npos && !program.empty()) return std::string(program);
  return "\"" + std::string(program) + "\"";
}

ProcessCommand ProcessCommand::FromWindowsCommandLine(std::string_view command_line) {
  ProcessCommand command;
  std::vector<std::string> arguments = SplitWindowsCommandLine(command_line);
  // An empty command line gives no tokens and leaves program and arguments as they were
  // constructed.
  if (!arguments.empty()) {
    command.program = std::move(arguments.front());
    command.arguments.assign(std::make_move_iterator(arguments.begin() + 1),
                             std::make_move_iterator(arguments.end()));
  }
  // The text is also kept exactly as given, since splitting loses its original quoting and
  // spacing.
  command.windows_command_line = std::string(command_line);
  return command;
}

}  // namespace quaystone
