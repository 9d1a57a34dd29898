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
  fs::permissions(ToFsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A folder with one entry of every kind that the attributes tell apart.
class FileAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_ / "plain.txt", "x");
    WriteFile(dir_ / "locked.txt", "x");
    MakeReadOnly(dir_ / "locked.txt");
    WriteFile(dir_ / ".hidden", "x");
    fs::create_directory(ToFsPath(dir_ / "folder"));
    fs::create_directory(ToFsPath(dir_ / ".hidden_folder"));
    fs::create_symlink(ToFsPath(dir_ / "locked.txt"), ToFsPath(dir_ / "file_link"));
    fs::create_directory_symlink(ToFsPath(dir_ / "folder"), ToFsPath(dir_ / "folder_link"));
    fs::create_symlink(ToFsPath(dir_ / "nowhere"), ToFsPath(dir_ / "dangling_link"));
  }

  TempDir dir_;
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
    EXPECT_EQ(GetFileAttributes(dir_ / name), attributes) << name;
  }
  EXPECT_EQ(GetFileAttributes(dir_ / "folder/"), kAttrDirectory);
  EXPECT_EQ(GetFileAttributes(dir_ / "missing"), std::nullopt);
  EXPECT_EQ(GetFileAttributes(""), std::nullopt);
}

TEST_F(FileAttributesTest, ListsEveryEntryWithItsAttributesInTheSystemsOrder) {
  std::vector<DirectoryEntry> entries{{"kept", kAttrNormal}};
  ASSERT_TRUE(ListDirectory(dir_.path(), entries));

  std::vector<std::string> system_order;
  for (const auto& entry : fs::directory_iterator(ToFsPath(dir_.path()))) {
    system_order.push_back(FromFsPath(entry.path().filename()));
  }
  ASSERT_EQ(entries.size(), system_order.size() + 1);
  EXPECT_EQ(entries[0].name, "kept");
  for (std::size_t i = 0; i < system_order.size(); ++i) {
    const DirectoryEntry& entry = entries[i + 1];
    EXPECT_EQ(entry.name, system_order[i]);
    const auto expected = std::find_if(expected_.begin(), expected_.end(),
                                       [&](const auto& pair) { return pair.first == entry.name; });
    ASSERT_NE(expected, expected_.end()) << entry.name;
    EXPECT_EQ(entry.attributes, expected->second) << entry.name;
  }

  // With a filter on the names: the wanted ones in the same order, each name
  // asked about once.
  std::vector<std::string> asked;
  std::vector<DirectoryEntry> wanted;
  ASSERT_TRUE(ListDirectory(dir_.path(), wanted, [&](std::string_view name) {
    asked.emplace_back(name);
    return name.ends_with(".txt");
  }));
  EXPECT_EQ(asked, system_order);
  std::vector<std::string> expected_names;
  for (const std::string& name : system_order) {
    if (name.ends_with(".txt")) expected_names.push_back(name);
  }
  ASSERT_EQ(wanted.size(), expected_names.size());
  ASSERT_FALSE(wanted.empty());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(wanted[i].name, expected_names[i]);
    const auto expected = std::find_if(expected_.begin(), expected_.end(),
                                       [&](const auto& pair) { return pair.first == wanted[i].name; });
    ASSERT_NE(expected, expected_.end()) << wanted[i].name;
    EXPECT_EQ(wanted[i].attributes, expected->second) << wanted[i].name;
  }
}

TEST_F(FileAttributesTest, ListingFailsForWhatIsNoFolder) {
  std::vector<DirectoryEntry> entries;
  EXPECT_FALSE(ListDirectory(dir_ / "missing", entries));
  EXPECT_FALSE(ListDirectory(dir_ / "plain.txt", entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(FileAttributesTest, SetsAndClearsReadOnly) {
  ASSERT_TRUE(SetFileAttributes(dir_ / "plain.txt", kAttrReadOnly));
  EXPECT_EQ(GetFileAttributes(dir_ / "plain.txt"), kAttrReadOnly);
  ASSERT_TRUE(SetFileAttributes(dir_ / "locked.txt", kAttrNormal));
  EXPECT_EQ(GetFileAttributes(dir_ / "locked.txt"), kAttrNormal);
  ASSERT_TRUE(SetFileAttributes(dir_ / "folder", kAttrReadOnly | kAttrDirectory));
  EXPECT_EQ(GetFileAttributes(dir_ / "folder"), kAttrReadOnly | kAttrDirectory);
  EXPECT_FALSE(SetFileAttributes(dir_ / "missing", kAttrNormal));
}

TEST_F(FileAttributesTest, SettingALinksAttributesLeavesItsTarget) {
  // The target locked.txt is read-only; making the link "normal" must not
  // make the target writable.
  EXPECT_TRUE(SetFileAttributes(dir_ / "file_link", kAttrNormal));
  EXPECT_EQ(GetFileAttributes(dir_ / "locked.txt"), kAttrReadOnly);
  EXPECT_EQ(GetFileAttributes(dir_ / "file_link"), kAttrReparsePoint);
}

}  // namespace
}  // namespace quaystone
