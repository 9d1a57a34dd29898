// A listing answers for the files of a folder without a look at each: it
// must never deny a file that an open would find.
#include "util/folder_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

struct NameCase {
  const char* name;
  const char* path;  // below the test's folder
  bool may_exist;
};
void PrintTo(const NameCase& name_case, std::ostream* out) { *out << name_case.name; }

class FolderNamesTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "Core/Packages/dxCoreRS25.dpk", "package dxCoreRS25;");
    WriteFile(dir_ / "Core/Packages/dxCoreRS25.res", "x");
    WriteFile(dir_ / "Core/Packages/\xC3\xA9t\xC3\xA9.dpk", "x");
    std::filesystem::create_directories(ToFsPath(dir_ / "Empty"));
  }
  TempDir dir_;
};

TEST_P(FolderNamesTest, AnswersAsTheFileSystemFindsTheName) {
  FolderNames names;
  const std::string path = dir_ / GetParam().path;
  EXPECT_EQ(names.MayExist(path), GetParam().may_exist);
  // Asked again, from what was listed: the same answer.
  EXPECT_EQ(names.MayExist(path), GetParam().may_exist);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNamesTest,
    ::testing::Values(NameCase{"AListedFile", "Core/Packages/dxCoreRS25.dpk", true},
                      NameCase{"AFileBesideThat", "Core/Packages/dxCoreRS25.dproj", false},
                      NameCase{"OtherCapitals", "Core/Packages/DXCORERS25.DPK", kFileNamesIgnoreCase},
                      NameCase{"ANameBeyondAscii", "Core/Packages/\xC3\xA9t\xC3\xA9.dpk", true},
                      NameCase{"AFolder", "Core/Packages", true},
                      NameCase{"InAnEmptyFolder", "Empty/dxCoreRS25.dpk", false},
                      NameCase{"InAFolderThatIsNotThere", "Absent/Packages/dxCoreRS25.dpk", false},
                      // A file cannot be listed as a folder: that tells nothing.
                      NameCase{"BelowAFile", "Core/Packages/dxCoreRS25.res/x.dpk", true}),
    [](const ::testing::TestParamInfo<NameCase>& name_case) { return std::string(name_case.param.name); });

TEST(FolderNamesListing, KeepsWhatItSawForItsLife) {
  TempDir dir;
  WriteFile(dir / "a.dpk", "x");
  FolderNames names;
  ASSERT_TRUE(names.MayExist(dir / "a.dpk"));
  WriteFile(dir / "b.dpk", "x");
  EXPECT_FALSE(names.MayExist(dir / "b.dpk"));
  // A new object lists the folder again.
  EXPECT_TRUE(FolderNames().MayExist(dir / "b.dpk"));
}

}  // namespace
}  // namespace quaystone
