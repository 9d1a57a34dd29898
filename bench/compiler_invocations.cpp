/*
 * Turns a log of JSON lines back into commands, in the log's order, and gives up at the first
 * record that it cannot read.
 */
#include "compiler_invocations.h"

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "base/text.h"
#include "platform/file_io.h"

namespace quaystone::bench {

std::vector<ProcessCommand> ReadCompilerInvocations(const std::string& log_file) {
  std::vector<ProcessCommand> commands;
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(log_file));
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // Blank lines are skipped but still counted, so the number in an error is the line's place in
    // the log.
    if (lines[index].empty()) continue;
    const std::string where = log_file + " line " + std::to_string(index + 1);
    try {
      const nlohmann::json record = nlohmann::json::parse(lines[index]);
      const auto argv = record.at("argv").get<std::vector<std::string>>();
      // Tested before front(), which needs an element.
      if (argv.empty()) throw Error(where + " names no program");
      ProcessCommand command;
      command.program = argv.front();
      command.arguments.assign(argv.begin() + 1, argv.end());
      command.working_folder = record.at("cwd").get<std::string>();
      commands.push_back(std::move(command));
    } catch (const nlohmann::json::exception& error) {
      throw Error(where + " is not a compiler run record: " + error.what());
    }
  }
  return commands;
}

}  // namespace quaystone::bench
