#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "support/helper_program.h"

namespace quaystone {
namespace {

// A Ctrl+C at the terminal goes to the terminal's process group; a compile
// started from there must not receive it, so the run can finish the compile
// and stop at its next step.
TEST(ProcessGroup, ChildLeadsAGroupOfItsOwn) {
  ProcessCommand command;
  command.program = testing::HelperProgram("child_group");
  std::vector<std::string> lines;
  const ProcessResult result =
      RunProcess(command, [&](const std::string& line, ProcessStream) { lines.push_back(line); });
  ASSERT_TRUE(result.started) << result.message;
  EXPECT_EQ(lines, std::vector<std::string>{"own group"});
}

}  // namespace
}  // namespace quaystone
