/*
 * Covers the outcomes of MoveFileNoReplace: a taken target name gives false and leaves both files
 * as they were, a free one gives true, and a missing source raises an Error.
 */
#include "platform/file_move.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(MoveFileNoReplace, MovesToAFreeNameAndNeverOverAnExistingFile) {
  TempDir dir;
  const std::string from = dir / "dxCore.cfg.aside1";
  const std::string to = dir / "dxCore.cfg";
  WriteFile(from, "old\n");
  WriteFile(to, "newer\n");

  EXPECT_FALSE(MoveFileNoReplace(from, to));
  EXPECT_EQ(ReadFile(to), "newer\n");
  EXPECT_EQ(ReadFile(from), "old\n");

  // The same call succeeds once the name is free, so the existing target alone caused the refusal.
  std::filesystem::remove(ToFsPath(to));
  EXPECT_TRUE(MoveFileNoReplace(from, to));
  EXPECT_EQ(ReadFile(to), "old\n");
  EXPECT_FALSE(FileExists(from));
}

TEST(MoveFileNoReplace, AMissingFileIsAnErrorNamingBoth) {
  TempDir dir;
  const std::string from = dir / "gone.cfg.aside1";
  const std::string to = dir / "gone.cfg";
  try {
    MoveFileNoReplace(from, to);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(from), std::string::npos) << error.what();
    // Both paths belong in the message, and the failed move must not create the target.
    EXPECT_NE(std::string(error.what()).find(to), std::string::npos) << error.what();
  }
  EXPECT_FALSE(FileExists(to));
}

}  // namespace
}  // namespace quaystone
