/*
 * Turns the SET lines of a batch file into pairs of name and value. ReadRsVarsFile chains the two
 * byte steps, and each of them turns an Error into an empty result, so a failed read goes through
 * the parse as empty bytes.
 */
#include "installations/rsvars.h"

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {

std::vector<std::pair<std::string, std::string>> ParseRsVars(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> variables;
  for (const std::string& raw : SplitLines(text)) {
    std::string line = TrimLeft(raw);
    if (!line.empty() && line.front() == '@') line.erase(0, 1);
    if (line.size() < 4 || !SameText(line.substr(0, 4), "SET ")) continue;
    const std::string assignment = TrimLeft(line.substr(4));
    // The first "=" splits, so "@SET A=b=c" gives "A" and "b=c", and "SET A=" gives "A" with an
    // empty value. A line without "=" or without a name before it is skipped.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    variables.emplace_back(assignment.substr(0, equals), TrimRight(assignment.substr(equals + 1)));
  }
  return variables;
}

std::vector<std::pair<std::string, std::string>> ReadRsVarsFile(const std::string& file_name) {
  return ParseRsVarsBytes(ReadRsVarsBytes(file_name));
}

std::string ReadRsVarsBytes(const std::string& file_name) {
  if (!FileExists(file_name)) return {};
  try {
    return ReadFileBytes(file_name);
  } catch (const Error&) {
    // Also covers a file that disappears between the check above and the read.
    return {};
  }
}

std::vector<std::pair<std::string, std::string>> ParseRsVarsBytes(std::string_view bytes) {
  try {
    return ParseRsVars(DecodeText(bytes, UnmarkedText::Windows1252));
  } catch (const Error&) {
    return {};
  }
}

}  // namespace quaystone
