/*
 * Splits a configuration file's text into arguments with a small per-character state machine,
 * restarted on every line, so an unclosed quote ends with its line.
 */
#include "config_file.h"

#include "base/encoding.h"
#include "base/text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone::dccsim {

std::vector<std::string> ConfigFileArguments(std::string_view text) {
  std::vector<std::string> arguments;
  for (const std::string& raw_line : SplitLines(text)) {
    const std::string line = Trim(raw_line);
    if (line.empty() || line[0] == '#') continue;
    std::string argument;
    bool quoted = false;
    // Tells an argument that is empty from no argument: a lone "" is kept as an empty argument,
    // while a run of blanks adds nothing.
    bool pending = false;
    for (char c : line) {
      if (c == '"') {
        quoted = !quoted;
        pending = true;
      } else if (!quoted && (c == ' ' || c == '\t')) {
        if (pending) arguments.push_back(std::move(argument));
        argument.clear();
        pending = false;
      } else {
        argument.push_back(c);
        pending = true;
      }
    }
    if (pending) arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::vector<std::string> ReadConfigFile(const std::string& path) {
  if (!FileExists(path)) return {};
  // Text without an encoding mark is read as Windows-1252.
  return ConfigFileArguments(DecodeText(ReadFileBytes(path), UnmarkedText::Windows1252));
}

}  // namespace quaystone::dccsim
