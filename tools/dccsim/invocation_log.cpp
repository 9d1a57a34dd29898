/*
 * Builds one JSON line from the working folder and the arguments and appends it to a log file.
 * LogInvocation takes the log's path from the environment, lets InvocationRecord assemble the
 * whole line in memory, and returns whether the write went through.
 */
#include "invocation_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/encoding.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

std::string JsonString(std::string_view raw) {
  const std::string text = IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
  std::string json = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json.push_back(c);
        }
    }
  }
  return json + "\"";
}

}  // namespace

std::string InvocationRecord(const std::string& cwd, const std::vector<std::string>& argv) {
  std::string record = "{\"cwd\": " + JsonString(cwd) + ", \"argv\": [";
  for (std::size_t index = 0; index < argv.size(); ++index) {
    record += (index == 0 ? "" : ", ") + JsonString(argv[index]);
  }
  return record + "]}\n";
}

bool LogInvocation(const std::vector<std::string>& argv) {
  const std::string log_path = GetProcessVariable("DCCSIM_LOG");
  // No log wanted counts as success.
  if (log_path.empty()) return true;
  std::error_code ignored;
  const std::string record = InvocationRecord(FromFsPath(std::filesystem::current_path(ignored)), argv);
  // Opened for appending (O_APPEND), the whole line handed over in one write
  // on an empty buffer, so that it reaches the file in one piece.
  std::ofstream file(ToFsPath(log_path), std::ios::binary | std::ios::app);
  file.write(record.data(), static_cast<std::streamsize>(record.size()));
  file.flush();
  // A failed open also leaves the stream in a failed state, so this one test covers opening,
  // writing and flushing.
  return static_cast<bool>(file);
}

}  // namespace quaystone::dccsim
