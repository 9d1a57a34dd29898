/*
 * Checks reading, listing and setting of Windows-style attributes on a POSIX file system, where
 * they have to be derived from permissions, names and file types. The fixture builds one folder
 * with an entry of each kind, and expected_ holds the attributes each must show. Single reads and
 * the listing are both held against that table, so a new entry in SetUp needs a row there too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

void MakeReadOnly(const std::string& path) {
  // Takes the write permission from owner, group and others and leaves the read and execute bits
  // as they are.
  fs::permissions(ToFsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A folder with one entry of every kind that the attributes tell apart.
class FileAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "plain.txt", "x");
    WriteFile(dir / "locked.txt", "x");
    // Has to follow the write of the file, since a read-only file may refuse to be written.
    MakeReadOnly(dir / "locked.txt");
    WriteFile(dir / ".hidden", "x");
    fs::create_directory(ToFsPath(dir / "folder"));
    fs::create_directory(ToFsPath(dir / ".hidden_folder"));
    // The target is read-only on purpose: a read that followed the link would show kAttrReadOnly,
    // which the table does not allow for file_link.
    fs::create_symlink(ToFsPath(dir / "locked.txt"), ToFsPath(dir / "file_link"));
    fs::create_directory_symlink(ToFsPath(dir / "folder"), ToFsPath(dir / "folder_link"));
    fs::create_symlink(ToFsPath(dir / "nowhere"), ToFsPath(dir / "dangling_link"));
  }

  TempDir dir;
  // A POSIX link does not record what kind of thing it points at, so the directory bit of
  // folder_link can only come from a look at its target. dangling_link has no target and shows the
  // link bit alone.
  const std::vector<std::pair<std::string, std::uint32_t>> expected_ = {
      {"plain.txt", kAttrNormal},
      {"locked.txt", kAttrReadOnly},
      {".hidden", kAttrHidden},
      {"folder", kAttrDirectory},
      {".hidden_folder", kAttrDirectory | kAttrHidden},
      {"file_link", kAttrReparsePoint},
      {"folder_link", kAttrReparsePoint | kAttrDirectory},
      {"dangling_link", kAttrReparsePoint},
  };
};

TEST_F(FileAttributesTest, ReadsTheAttributesWithoutFollowingLinks) {
  for (const auto& [name, attributes] : expected_) {
    EXPECT_EQ(GetFileAttributes(dir / name), attributes) << name;
  }
  // A trailing delimiter does not change the answer for a folder.
  EXPECT_EQ(GetFileAttributes(dir / "folder/"), kAttrDirectory);
  EXPECT_EQ(GetFileAttributes(dir / "missing"), std::nullopt);
  EXPECT_EQ(GetFileAttributes(""), std::nullopt);
}

TEST_F(FileAttributesTest, ListsEveryEntryWithItsAttributesInTheSystemsOrder) {
  // The entry put in beforehand shows that ListDirectory appends to the vector and does not clear
  // it.
  std::vector<DirectoryEntry> entries{{"kept", kAttrNormal}};
  ASSERT_TRUE(ListDirectory(dir.path(), entries));

  std::vector<std::string> system_order;
  // The order of a directory walk is unspecified, so the expected order comes from a second walk
  // of the unchanged folder. This iterator skips "." and "..", so the listing must leave them out
  // as well.
  for (const auto& entry : fs::directory_iterator(ToFsPath(dir.path()))) {
    system_order.push_back(FromFsPath(entry.path().filename()));
  }
  ASSERT_EQ(entries.size(), system_order.size() + 1);
  EXPECT_EQ(entries[0].name, "kept");
  for (std::size_t i = 0; i < system_order.size(); ++i) {
    // Shifted by one because "kept" stands at index 0.
    const DirectoryEntry& entry = entries[i + 1];
    EXPECT_EQ(entry.name, system_order[i]);
    const auto expected = std::find_if(expected_.begin(), expected_.end(),
                                       [&](const auto& pair) { return pair.first == entry.name; });
    // Must stop the test here, as the next line dereferences the iterator.
    ASSERT_NE(expected, expected_.end()) << entry.name;
    EXPECT_EQ(entry.attributes, expected->second) << entry.name;
  }
}

TEST_F(FileAttributesTest, ListingFailsForWhatIsNoFolder) {
  std::vector<DirectoryEntry> entries;
  EXPECT_FALSE(ListDirectory(dir / "missing", entries));
  EXPECT_FALSE(ListDirectory(dir / "plain.txt", entries));
  // A listing that fails adds nothing to the vector.
  EXPECT_TRUE(entries.empty());
}

TEST_F(FileAttributesTest, SetsAndClearsReadOnly) {
  ASSERT_TRUE(SetFileAttributes(dir / "plain.txt", kAttrReadOnly));
  EXPECT_EQ(GetFileAttributes(dir / "plain.txt"), kAttrReadOnly);
  // kAttrNormal stands for no other attribute, so setting it clears read-only and makes the file
  // writable again.
  ASSERT_TRUE(SetFileAttributes(dir / "locked.txt", kAttrNormal));
  EXPECT_EQ(GetFileAttributes(dir / "locked.txt"), kAttrNormal);
  ASSERT_TRUE(SetFileAttributes(dir / "folder", kAttrReadOnly | kAttrDirectory));
  EXPECT_EQ(GetFileAttributes(dir / "folder"), kAttrReadOnly | kAttrDirectory);
  EXPECT_FALSE(SetFileAttributes(dir / "missing", kAttrNormal));
}

TEST_F(FileAttributesTest, SettingALinksAttributesLeavesItsTarget) {
  // The target locked.txt is read-only; making the link "normal" must not
  // make the target writable.
  EXPECT_TRUE(SetFileAttributes(dir / "file_link", kAttrNormal));
  EXPECT_EQ(GetFileAttributes(dir / "locked.txt"), kAttrReadOnly);
  // The call reports success although the link reads as before: neither the link nor its target
  // has changed.
  EXPECT_EQ(GetFileAttributes(dir / "file_link"), kAttrReparsePoint);
}

}  // namespace
}  // namespace quaystone
