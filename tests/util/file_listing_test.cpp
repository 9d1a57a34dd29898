/*
 * Checks FindFiles against real files in temporary folders. The flat tests share one fixture
 * folder and cover masks, attribute filtering, order and a missing folder. The recursive tests
 * build their own trees and cover hidden folders, symbolic links and the order in which levels are
 * visited. Results are appended to the caller's list, so several tests start with an entry that
 * must survive.
 */
#include "util/file_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "support/symbolic_links.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> Sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

// A missing item fails the test without stopping it, and the result is then the list's size.
std::size_t PositionOf(const std::vector<std::string>& list, const std::string& item) {
  const auto at = std::find(list.begin(), list.end(), item);
  EXPECT_NE(at, list.end()) << item;
  return static_cast<std::size_t>(at - list.begin());
}

class FlatListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.dfm", "B.DFM", "c.res", "d.pas", ".e.dfm", "Sub/f.dfm", "README", "dxCore"}) {
      WriteFile(dir / name, "x");
    }
    // A folder whose name fits a file mask, so the attribute tests can tell it from c.res.
    fs::create_directory(ToFsPath(dir / "g.res"));
  }
  // Lists bare names without recursion, sorted by byte value so that the order of the file system
  // does not matter: a dot comes before capitals, and capitals before small letters.
  std::vector<std::string> List(const std::string& file_part, std::uint32_t attributes = kAttrAnyFile) {
    std::vector<std::string> list;
    EXPECT_TRUE(FindFiles(dir / file_part, list, attributes, false, false));
    return Sorted(list);
  }
  TempDir dir;
};

TEST_F(FlatListingTest, SeveralMasksListEachMatchingEntryOnceWithoutSubFolders) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(List("*.dfm;*.res"), (Names{".e.dfm", "B.DFM", "a.dfm", "c.res", "g.res"}));
  // a.dfm fits all three masks, since case is ignored, yet appears once.
  EXPECT_EQ(List("*.dfm;*.DFM;A.*"), (Names{".e.dfm", "B.DFM", "a.dfm"}));
  EXPECT_EQ(List("*.*"),
            (Names{".e.dfm", "B.DFM", "README", "Sub", "a.dfm", "c.res", "d.pas", "dxCore", "g.res"}));
  EXPECT_EQ(List("*"), List("*.*"));
  // A name without a dot is matched with one appended.
  EXPECT_EQ(List("dxCore.*"), (Names{"dxCore"}));
  EXPECT_EQ(List("*."), (Names{"README", "Sub", "dxCore"}));
  // The name is compared as "dxCore.", which the mask without a dot does not fit.
  EXPECT_EQ(List("dxCore"), (Names{}));
}

TEST_F(FlatListingTest, TakesOnlyEntriesWhoseAttributesAreAllAllowed) {
  using Names = std::vector<std::string>;
  // Only .e.dfm drops out, as the hidden entry.
  EXPECT_EQ(List("*.dfm;*.res", kAttrAnyFile & ~kAttrHidden), (Names{"B.DFM", "a.dfm", "c.res", "g.res"}));
  EXPECT_EQ(List("*.dfm;*.res", kAttrAnyFile & ~kAttrDirectory), (Names{".e.dfm", "B.DFM", "a.dfm", "c.res"}));
  EXPECT_EQ(List("*.res", kAttrDirectory), (Names{"g.res"}));
}

TEST_F(FlatListingTest, AppendsFullNamesInTheSystemsOrderWithoutClearing) {
  std::vector<std::string> list{"kept"};
  ASSERT_TRUE(FindFiles(dir / "*.*", list, kAttrAnyFile, true, false));
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.path(), entries));
  std::vector<std::string> expected{"kept"};
  for (const DirectoryEntry& entry : entries) expected.push_back(dir / entry.name);
  // Compared unsorted, because the order of ListDirectory is part of what is checked.
  EXPECT_EQ(list, expected);
}

TEST_F(FlatListingTest, AMissingFolderAnswersFalse) {
  std::vector<std::string> list{"kept"};
  EXPECT_FALSE(FindFiles(dir / "missing/*.*", list, kAttrAnyFile, true, false));
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST(RecursiveListingTest, ListsEveryFolderHiddenOnesIncluded) {
  TempDir dir;
  for (const char* name : {"root.dpk", "s1/one.dpk", "s1/deep/deeper.dpk", "s2/two.dpk", ".h/hidden.dpk",
                           "s2/notes.txt", "s2/NOEXT"}) {
    WriteFile(dir / name, "x");
  }
  std::vector<std::string> list{"kept"};
  EXPECT_TRUE(FindFiles(dir / "*.DPK", list, kAttrAnyFile, true, true));
  ASSERT_EQ(Sorted(list), Sorted({"kept", dir / "root.dpk", dir / "s1/one.dpk", dir / "s1/deep/deeper.dpk",
                                  dir / "s2/two.dpk", dir / ".h/hidden.dpk"}));
  EXPECT_EQ(list[0], "kept");

  std::vector<std::string> bare;
  // Leaving out kAttrDirectory keeps folders out of the result but does not stop the search from
  // entering them.
  EXPECT_TRUE(FindFiles(dir / "*.*", bare, kAttrAnyFile & ~kAttrDirectory, false, true));
  EXPECT_EQ(Sorted(bare),
            Sorted({"root.dpk", "one.dpk", "deeper.dpk", "two.dpk", "hidden.dpk", "notes.txt", "NOEXT"}));
}

TEST(RecursiveListingTest, NeverEntersALinkedFolder) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  TempDir dir;
  WriteFile(dir / "tree/a.dpk", "x");
  WriteFile(dir / "outside/b.dpk", "x");
  fs::create_directory_symlink(ToFsPath(dir / "outside"), ToFsPath(dir / "tree/to_outside"));
  // Links back to its own parent, so a search that followed it would keep meeting the same folder.
  fs::create_directory_symlink(ToFsPath(dir / "tree"), ToFsPath(dir / "tree/cycle"));
  fs::create_symlink(ToFsPath(dir / "outside/b.dpk"), ToFsPath(dir / "tree/linked.dpk"));

  std::vector<std::string> list;
  EXPECT_TRUE(FindFiles(dir / "tree/*.dpk", list, kAttrAnyFile, true, true));
  // The links themselves carry kAttrReparsePoint, which kAttrAnyFile does not allow.
  EXPECT_EQ(list, std::vector<std::string>{dir / "tree/a.dpk"});
}

TEST(RecursiveListingTest, TakesTheFoldersOwnEntriesBeforeThoseOfItsSubFolders) {
  TempDir dir;
  // Names chosen so that a sub-folder may well come first in the folder.
  for (const char* name : {"a/x.dpk", "z.dpk", "a/b/y.dpk", "c/w.dpk", "a/b/c/v.dpk"})
    WriteFile(dir / name, "x");
  std::vector<std::string> list;
  FindFiles(dir / "*.dpk", list, kAttrAnyFile, false, true);
  EXPECT_EQ(PositionOf(list, "z.dpk"), 0u);
  EXPECT_LT(PositionOf(list, "x.dpk"), PositionOf(list, "y.dpk"));
  // Folders are taken level by level: c/w.dpk comes before a/b/y.dpk, although a search that
  // finished a first would reach y.dpk sooner.
  EXPECT_LT(PositionOf(list, "w.dpk"), PositionOf(list, "y.dpk"));
  EXPECT_LT(PositionOf(list, "y.dpk"), PositionOf(list, "v.dpk"));
}

}  // namespace
}  // namespace quaystone
