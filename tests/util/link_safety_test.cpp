/*
 * Checks that deleting and copying act on a link itself and never on the file behind it. Each test
 * plants a set of user files, points symbolic and hard links at them from the folder being worked
 * on, runs the routine and then has the set compare its files with what it wrote at the start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "support/symbolic_links.h"
#include "support/temp_dir.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

bool Exists(const std::string& path) { return GetFileAttributes(path).has_value(); }
// Looks at the entry without following it, so a link to nothing still counts as a link.
bool IsSymlink(const std::string& path) { return fs::is_symlink(fs::symlink_status(ToFsPath(path))); }

// A folder of the user's own files, outside the folders being worked on.
struct UserFiles {
  // The members' own initializers have run before this body, so the paths are ready here. The
  // read-only attribute comes last, as the file could not be written after it.
  explicit UserFiles(const TempDir& dir) : folder(dir / "user") {
    WriteFile(file, "user's file");
    WriteFile(read_only, "user's read-only file");
    WriteFile(folder + "/sub/inner.txt", "user's inner file");
    SetFileAttributes(read_only, kAttrReadOnly);
  }
  // Checks the attribute along with the texts: a routine that unlocked a file through a link would
  // leave its text as it was.
  void ExpectUntouched() const {
    EXPECT_EQ(ReadFile(file), "user's file");
    EXPECT_EQ(ReadFile(read_only), "user's read-only file");
    EXPECT_EQ(ReadFile(folder + "/sub/inner.txt"), "user's inner file");
    EXPECT_EQ(GetFileAttributes(read_only), kAttrReadOnly);
  }
  // Must stay the first member: the two paths below are built from it, and members are initialized
  // in the order of their declaration.
  std::string folder;
  std::string file = folder + "/file.txt";
  std::string read_only = folder + "/locked.txt";
};

// Links that the mask lists go as links, whatever they point at (a file, a
// read-only file, a folder, nothing); a link that the mask does not list stays.
TEST(DeleteFilesOverLinks, RemovesListedLinksAsLinks) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  TempDir dir;
  const UserFiles user(dir);
  fs::create_directories(ToFsPath(dir / "bpl"));
  fs::create_symlink(ToFsPath(user.file), ToFsPath(dir / "bpl/dxCoreRS25.bpl"));
  // A read-only file of this name would stay, but the attribute belongs to the target and not to
  // the link, so the link goes.
  fs::create_symlink(ToFsPath(user.read_only), ToFsPath(dir / "bpl/dxCoreRS25.lib"));
  fs::create_directory_symlink(ToFsPath(user.folder + "/sub"), ToFsPath(dir / "bpl/dxCoreRS25.map"));
  fs::create_symlink(ToFsPath(dir / "absent"), ToFsPath(dir / "bpl/dxCoreRS25.dcp"));
  // A hard link is a second name of the same file. Deleting it takes away that name, and the
  // user's own name still leads to the contents.
  fs::create_hard_link(ToFsPath(user.file), ToFsPath(dir / "bpl/dxCoreRS25.jdbg"));
  fs::create_symlink(ToFsPath(user.file), ToFsPath(dir / "bpl/dxOther.bpl"));

  DeleteFiles(dir / "bpl/dxCoreRS25.*");

  for (const char* gone :
       {"dxCoreRS25.bpl", "dxCoreRS25.lib", "dxCoreRS25.map", "dxCoreRS25.dcp", "dxCoreRS25.jdbg"}) {
    EXPECT_FALSE(Exists(dir / "bpl/" + gone)) << gone;
  }
  EXPECT_TRUE(IsSymlink(dir / "bpl/dxOther.bpl"));
  user.ExpectUntouched();
}

// A link where a copy lands is replaced by a file of its own; without
// overwrite it stays as it is.
TEST(CopyOverLinks, ReplacesALinkAtTheDestinationAndNeverWritesThroughIt) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  TempDir dir;
  const UserFiles user(dir);
  WriteFile(dir / "src/a.pas", "vendor a");
  WriteFile(dir / "src/b.dfm", "vendor b");
  WriteFile(dir / "src/c.res", "vendor c");
  fs::create_directories(ToFsPath(dir / "lib"));
  fs::create_symlink(ToFsPath(user.file), ToFsPath(dir / "lib/a.pas"));
  fs::create_symlink(ToFsPath(user.read_only), ToFsPath(dir / "lib/b.dfm"));
  // No link shows here when the entry is looked at: only a copy that makes a new file, instead of
  // writing into the present one, leaves inner.txt as it was.
  fs::create_hard_link(ToFsPath(user.folder + "/sub/inner.txt"), ToFsPath(dir / "lib/c.res"));

  CopyFiles(dir / "src/*.*", dir / "lib");

  for (const char* name : {"a.pas", "b.dfm", "c.res"}) {
    EXPECT_FALSE(IsSymlink(dir / "lib/" + name)) << name;
    // A count of 1 shows that the copy no longer shares its file with the user's folder.
    EXPECT_EQ(fs::hard_link_count(ToFsPath(dir / "lib/" + name)), 1u) << name;
  }
  EXPECT_EQ(ReadFile(dir / "lib/a.pas"), "vendor a");
  EXPECT_EQ(ReadFile(dir / "lib/b.dfm"), "vendor b");
  EXPECT_EQ(ReadFile(dir / "lib/c.res"), "vendor c");
  user.ExpectUntouched();

  fs::create_symlink(ToFsPath(user.file), ToFsPath(dir / "kept.pas"));
  CopySingleFile(dir / "src/a.pas", dir / "kept.pas", false);
  EXPECT_TRUE(IsSymlink(dir / "kept.pas"));
  fs::create_symlink(ToFsPath(dir / "absent"), ToFsPath(dir / "dangling.pas"));
  CopySingleFile(dir / "src/a.pas", dir / "dangling.pas", true);
  EXPECT_EQ(ReadFile(dir / "dangling.pas"), "vendor a");
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(Exists(dir / "absent"));
  user.ExpectUntouched();
}

}  // namespace
}  // namespace quaystone
