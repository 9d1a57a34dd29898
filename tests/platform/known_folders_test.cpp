#include "platform/known_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "base/error.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

// Sets (or, with nullopt, unsets) an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(KnownFoldersTest, ApplicationDataPrefersAppdataThenXdgThenHome) {
  struct Case {
    std::optional<std::string> appdata, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/a/roaming", "/xdg", "/home/u", "/a/roaming"},
      {"/a/roaming/", std::nullopt, "/home/u", "/a/roaming"},
      {std::nullopt, "/xdg", "/home/u", "/xdg"},
      {"", "/xdg", "/home/u", "/xdg"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.config"},
      {std::nullopt, "", "/home/u/", "/home/u/.config"},
  };
  for (const Case& c : cases) {
    ScopedVariable appdata("APPDATA", c.appdata);
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(GetKnownFolder(KnownFolder::ApplicationData), c.expected)
        << c.appdata.value_or("-") << " " << c.xdg.value_or("-") << " " << c.home.value_or("-");
  }
}

TEST(KnownFoldersTest, TemporaryFollowsTmpdir) {
  TempDir dir;
  ScopedVariable tmpdir("TMPDIR", dir.path() + "/");
  EXPECT_EQ(GetKnownFolder(KnownFolder::Temporary), dir.path());
}

TEST(KnownFoldersTest, ExecutableIsTheFolderOfTheRunningTestProgram) {
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable),
            ExcludeTrailingPathDelimiter(
                FromFsPath(std::filesystem::weakly_canonical(QUAYSTONE_TEST_BINARY_DIR))));
}

TEST(KnownFoldersTest, OverridesHoldUntilRestored) {
  const std::string system_folder = GetKnownFolder(KnownFolder::Executable);
  OverrideKnownFolder(KnownFolder::Executable, "/somewhere/else/");
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable), "/somewhere/else");
  EXPECT_NE(GetKnownFolder(KnownFolder::Temporary), "/somewhere/else");
  OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable), system_folder);
}

class TemporaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { OverrideKnownFolder(KnownFolder::Temporary, dir.path()); }
  void TearDown() override { OverrideKnownFolder(KnownFolder::Temporary, std::nullopt); }
  TempDir dir;
};

TEST_F(TemporaryFileTest, CreatesDistinctEmptyFilesWithPrefixAndExtension) {
  const std::string first = CreateUniqueTemporaryFile("dx", ".cfg");
  const std::string second = CreateUniqueTemporaryFile("dx", ".cfg");
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(ExtractFilePath(path), dir.path() + PathDelim);
    EXPECT_EQ(ExtractFileName(path).substr(0, 2), "dx");
    EXPECT_EQ(ExtractFileExt(path), ".cfg");
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(testing::ReadFile(path), "");
  }
}

TEST_F(TemporaryFileTest, FailureNamesTheFolder) {
  const std::string missing = dir / "missing";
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
