/*
 * Turns two environment variables into a compile's length. CompileDelay parses the fixed delay
 * first and hands it to the times file search as the fallback, so an unreadable file, an unlisted
 * source or a malformed number all end at the fixed delay.
 */
#include "compile_delay.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

// The number must fill the whole text: "250" gives 250 ms, but "250ms", "-5", an empty text and a
// value too large for long long give the fallback.
std::chrono::milliseconds ParseMilliseconds(std::string_view text, std::chrono::milliseconds fallback) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return fallback;
  return std::chrono::milliseconds(value);
}

// The base name of the first argument that is not a switch: the source file.
std::string SourceName(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument.front() == '-') continue;
    std::string name = argument;
    // Lets ExtractFileName cut a Windows path on other platforms too: "src\Main.dpk" gives "Main".
    for (char& c : name) {
      if (c == '\\') c = PathDelim;
    }
    return ChangeFileExt(ExtractFileName(name), "");
  }
  return {};
}

}  // namespace

std::chrono::milliseconds DelayFromTimes(std::string_view times_text, std::string_view source_name,
                                         std::chrono::milliseconds fallback) {
  std::istringstream lines{std::string(times_text)};
  std::string line;
  while (std::getline(lines, line)) {
    // getline cuts at the line feed alone, so a CRLF file leaves a carriage return that would make
    // the number malformed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos) continue;
    if (!SameText(std::string_view(line).substr(0, blank), source_name)) continue;
    const std::size_t value = line.find_first_not_of(" \t", blank);
    if (value == std::string::npos) continue;
    // The first line with this name and a value decides, even when its number is bad.
    return ParseMilliseconds(std::string_view(line).substr(value), fallback);
  }
  return fallback;
}

std::chrono::milliseconds CompileDelay(const std::vector<std::string>& arguments) {
  const std::chrono::milliseconds fixed =
      ParseMilliseconds(GetProcessVariable("DCCSIM_DELAY_MS"), std::chrono::milliseconds(0));
  const std::string times_file = GetProcessVariable("DCCSIM_DELAY_FILE");
  if (times_file.empty()) return fixed;
  std::ifstream file(ToFsPath(times_file), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return DelayFromTimes(text.str(), SourceName(arguments), fixed);
}

}  // namespace quaystone::dccsim
