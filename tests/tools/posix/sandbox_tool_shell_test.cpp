// quaystone-sandbox's lines as a POSIX shell evaluates them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/dx_ide.h"
#include "platform/known_folders.h"
#include "platform/registry_file.h"
#include "tools/sandbox_tool_run.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

using testing::Join;
using testing::RunCommand;
using testing::SandboxToolTest;
using testing::ToolRun;

TEST_F(SandboxToolTest, EvaluatedLinesPointQuaystoneAtTheSandbox) {
  // A relative folder whose name the shell would expand or split if the lines
  // were not quoted.
  const std::string name = "it's a $HOME `id` \"machine\"";
  const ToolRun run =
      RunCommand("sh",
                 {"-c", "eval \"$(\"$0\" \"$1\")\" && printf '%s\\n' \"$QUAYSTONE_REGISTRY\" \"$APPDATA\"",
                  QUAYSTONE_SANDBOX_TOOL, name},
                 dir_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string root = Join(dir_.path(), name);
  ASSERT_EQ(run.out,
            (std::vector<std::string>{Join(root, "registry.reg"), root + "/Users/user/AppData/Roaming"}))
      << run.err;
  EXPECT_NE(run.err.find("RAD Studio 10.2 (Win64, C++Builder)"), std::string::npos) << run.err;

  // The variables name a machine with the three standard IDEs.
  OverrideKnownFolder(KnownFolder::ApplicationData, run.out[1]);
  const auto registry = OpenRegistryFile(run.out[0]);
  const TDxIDEs ides(*registry);
  ASSERT_EQ(ides.Count(), 3);
  EXPECT_EQ(ides.Installations(0)->Name(), "Delphi 7");
  EXPECT_EQ(ides.Installations(1)->Name(), "RAD Studio XE2");
  EXPECT_EQ(ides.Installations(2)->Name(), "RAD Studio 10.2");
  EXPECT_TRUE(IDESupportsWin64(*ides.Installations(2)));
  EXPECT_TRUE(IDESupportsCppBuilder(*ides.Installations(2)));
  EXPECT_TRUE(DirectoryExists(Join(root, "DevExpress VCL")));
}

}  // namespace
}  // namespace quaystone
