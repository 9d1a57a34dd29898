#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/process.h"
#include "platform/processes.h"
#include "support/helper_program.h"

namespace quaystone::testing {

// The id of a process that has ended and whose id no running process holds.
inline std::uint32_t EndedProcessId() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    ProcessCommand command;
    command.program = HelperProgram("child_lines");
    command.arguments = {"pid"};
    std::string line;
    const ProcessResult result =
        RunProcess(command, [&](const std::string& text, ProcessStream) { line = text; });
    EXPECT_TRUE(result.Succeeded()) << result.message;
    const auto process_id = static_cast<std::uint32_t>(std::stoul(line.substr(line.find('=') + 1)));
    // Ids are used again; another child gives another one.
    if (!ProcessIsRunning(process_id)) return process_id;
  }
  ADD_FAILURE() << "every ended child's id was taken again at once";
  return 0;
}

}  // namespace quaystone::testing
