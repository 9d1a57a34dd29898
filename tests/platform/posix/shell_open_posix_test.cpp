// Opening through the desktop's opener, xdg-open, found in PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/error.h"
#include "platform/shell_open.h"
#include "support/helper_program.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::HelperProgram;
using testing::ScopedVariable;
using testing::TempDir;

std::string OpenError(const std::string& target) {
  try {
    ShellOpen(target);
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

TEST(ShellOpenPosix, HandsTheTargetToXdgOpenAndReportsItsFailure) {
  TempDir dir;
  // The stand-in takes its argument as steps: "out:..." succeeds, "exit:N"
  // ends with code N, "wait-for:FILE" runs until FILE exists (20 s at most,
  // then it fails).
  std::filesystem::copy_file(HelperProgram("child_lines"), dir / "xdg-open");
  ScopedVariable path("PATH", dir.path());

  EXPECT_EQ(OpenError("out:https://example.org/"), "");
  EXPECT_EQ(OpenError("exit:4"), "Cannot open exit:4: xdg-open ended with code 4");
  EXPECT_EQ(OpenError("bad-step"), "Cannot open bad-step: child_lines: unknown step bad-step");

  // An opener that stays in the foreground: the call returns while it runs.
  const std::string opened = dir / "opened";
  EXPECT_EQ(OpenError("wait-for:" + opened), "");
  testing::WriteFile(opened, "");

  std::filesystem::remove(dir / "xdg-open");
  const std::string missing = OpenError("/tmp/readme.txt");
  EXPECT_TRUE(missing.starts_with("Cannot open /tmp/readme.txt: ")) << missing;
  EXPECT_NE(missing.find("xdg-open"), std::string::npos) << missing;
}

}  // namespace
}  // namespace quaystone
