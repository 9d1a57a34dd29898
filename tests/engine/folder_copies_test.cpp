#include "engine/folder_copies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "platform/paths.h"
#include "support/symbolic_links.h"
#include "support/temp_dir.h"
#include "support/whole_tree.h"
#include "util/file_routines.h"

namespace quaystone::testing {
namespace {

// Two components' source folders with files of the same names but other
// bytes, as a vendor's tree may have them.
void WriteSources(const TempDir& dir) {
  WriteFile(dir / "one/a.pas", "unit a; // one");
  WriteFile(dir / "one/a.dfm", "form of one");
  WriteFile(dir / "one/a.res", "resource of one");
  WriteFile(dir / "two/a.pas", "unit a; // two");
  WriteFile(dir / "two/b.dfm", "form of two");
}

// The tree below dir with dir's path taken out, so that two trees compare.
std::map<std::string, std::string> TreeBelow(const TempDir& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& [path, bytes] : WholeTree(dir.path())) tree[path.substr(dir.path().size())] = bytes;
  return tree;
}

// Whatever the folders are, the files afterwards are those of CopyFiles
// called in order: the later copy's file of a name wins, and a copy that
// lists a folder finds the files that the copies before it wrote there.
TEST(FolderCopies, TheFoldersHoldWhatTheCopiesInOrderLeave) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> prepare;              // after the sources
    std::vector<std::pair<const char*, const char*>> copies;  // mask, folder (below the test folder)
    bool needs_links = false;
  };
  const std::vector<Case> cases = {
      {"folders apart, made with their parents",
       {},
       {{"one/*.*", "lib/Sources"},
        {"one/*.dfm;*.res", "lib/Win32"},
        {"one/*.dfm;*.res", "lib/Win32/Win64"}}},
      {"one folder twice: the second copy's a.pas wins", {}, {{"one/*.*", "shared"}, {"two/*.*", "shared"}}},
      {"a folder that a later copy lists",
       {},
       {{"one/*.pas", "staged"}, {"two/*.dfm", "staged"}, {"staged/*.*", "final"}}},
      {"a link to a folder of another copy",
       [](const TempDir& dir) {
         ForceDirectories(dir / "shared");
         std::filesystem::create_directory_symlink(ToFsPath(dir / "shared"), ToFsPath(dir / "alias"));
       },
       {{"one/*.*", "shared"}, {"two/*.*", "alias"}},
       true},
  };
  const bool links = SymbolicLinksWork();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_links && !links) continue;
    const TempDir in_order;
    const TempDir at_once;
    std::vector<FileCopy> copies;
    for (const TempDir* dir : {&in_order, &at_once}) {
      WriteSources(*dir);
      if (c.prepare) c.prepare(*dir);
    }
    for (const auto& [mask, folder] : c.copies) {
      CopyFiles(in_order / mask, in_order / folder);
      copies.push_back({at_once / mask, at_once / folder});
    }

    CopyIntoFolders(copies);

    EXPECT_EQ(TreeBelow(at_once), TreeBelow(in_order));
  }
}

// The same, told by the bytes: the second copy's file stands in a folder
// that both copies write into, under either name of the folder.
TEST(FolderCopies, TheLaterFileOfANameWins) {
  const TempDir dir;
  WriteSources(dir);
  CopyIntoFolders({{dir / "one/*.*", dir / "shared"}, {dir / "two/*.*", dir / "shared"}});
  EXPECT_EQ(ReadFile(dir / "shared/a.pas"), "unit a; // two");
  EXPECT_EQ(ReadFile(dir / "shared/a.dfm"), "form of one");
  EXPECT_EQ(ReadFile(dir / "shared/b.dfm"), "form of two");
}

}  // namespace
}  // namespace quaystone::testing
