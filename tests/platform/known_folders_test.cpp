/*
 * Checks where the known folders are found, how an override replaces one, and how temporary files
 * are made in the Temporary folder. Overrides are state shared by the whole program, so each test
 * that sets one must take it back by passing nullopt; TemporaryFileTest does so in its TearDown.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

TEST(KnownFoldersTest, ExecutableIsTheFolderOfTheRunningTestProgram) {
  // Both sides must have the same form: the build folder is resolved to its canonical path and
  // loses its trailing delimiter, as the known folder has none.
  EXPECT_EQ(
      GetKnownFolder(KnownFolder::Executable),
      ExcludeTrailingPathDelimiter(FromFsPath(std::filesystem::weakly_canonical(QUAYSTONE_TEST_BINARY_DIR))));
}

TEST(KnownFoldersTest, OverridesHoldUntilRestored) {
  const std::string system_folder = GetKnownFolder(KnownFolder::Executable);
  OverrideKnownFolder(KnownFolder::Executable, "/somewhere/else/");
  // The override was given with a trailing delimiter and comes back without it.
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable), "/somewhere/else");
  // An override holds for the one folder named and leaves the others alone.
  EXPECT_NE(GetKnownFolder(KnownFolder::Temporary), "/somewhere/else");
  OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable), system_folder);
}

class TemporaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { OverrideKnownFolder(KnownFolder::Temporary, dir_.path()); }
  // Runs after a failed test as well, and before dir_ is destroyed, so later tests do not get a
  // folder that is gone.
  void TearDown() override { OverrideKnownFolder(KnownFolder::Temporary, std::nullopt); }
  TempDir dir_;
};

TEST_F(TemporaryFileTest, CreatesDistinctEmptyFilesWithPrefixAndExtension) {
  const std::string first = CreateUniqueTemporaryFile("dx", ".cfg");
  const std::string second = CreateUniqueTemporaryFile("dx", ".cfg");
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    // ExtractFilePath keeps the trailing delimiter, hence the one added to the expected folder.
    EXPECT_EQ(ExtractFilePath(path), dir_.path() + PathDelim);
    EXPECT_EQ(ExtractFileName(path).substr(0, 2), "dx");
    EXPECT_EQ(ExtractFileExt(path), ".cfg");
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(testing::ReadFile(path), "");
  }
}

TEST_F(TemporaryFileTest, FailureNamesTheFolder) {
  const std::string missing = dir_ / "missing";
  // Replaces the override from SetUp; the single reset in TearDown ends this one too.
  OverrideKnownFolder(KnownFolder::Temporary, missing);
  try {
    CreateUniqueTemporaryFile("dx", ".cfg");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace quaystone
