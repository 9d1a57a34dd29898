/*
 * Runs each routine on real files below a temporary folder and then looks at what is left on disk,
 * since most of these routines return nothing. A case plants names that a mask must take beside
 * close neighbours that it must spare. Missing folders and missing sources are expected to pass
 * silently; an empty copy target is the one input here that must raise an error.
 */
#include "util/file_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "support/symbolic_links.h"
#include "support/temp_dir.h"
#include "util/folder_names.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// True for a folder as well as for a file, because it asks for attributes and opens nothing.
bool Exists(const std::string& path) { return GetFileAttributes(path).has_value(); }

// The top level only, and sorted: directory_iterator promises no order, and two folders can be
// compared only when equal contents give equal lists.
std::vector<std::string> NamesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ToFsPath(dir.path())))
    names.push_back(FromFsPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DeleteFilesTest, DeletesTheMatchingFilesOnly) {
  TempDir dir;
  // Four of these match "dxCoreRS25.*": a name without a dot counts, and so do other capitals.
  // "dxCoreRS250.bpl" has a further digit before its dot, and the file in Sub lies a level below
  // the folder that the mask names.
  for (const char* name : {"dxCoreRS25.bpl", "dxCoreRS25.map", "dxCoreRS25", "DXCORERS25.DCP",
                           "dxCoreRS250.bpl", "dxCoreRS25.lib", "Sub/dxCoreRS25.bpl"}) {
    WriteFile(dir / name, "x");
  }
  // This file and the folder below both match the mask, so it is their attributes and not their
  // names that keep them.
  SetFileAttributes(dir / "dxCoreRS25.lib", kAttrReadOnly);
  fs::create_directory(ToFsPath(dir / "dxCoreRS25.dir"));

  DeleteFiles(dir / "dxCoreRS25.*");

  for (const char* gone : {"dxCoreRS25.bpl", "dxCoreRS25.map", "dxCoreRS25", "DXCORERS25.DCP"}) {
    EXPECT_FALSE(Exists(dir / gone)) << gone;
  }
  // Windows refuses to delete read-only files and folders as files.
  for (const char* kept : {"dxCoreRS250.bpl", "dxCoreRS25.lib", "dxCoreRS25.dir", "Sub/dxCoreRS25.bpl"}) {
    EXPECT_TRUE(Exists(dir / kept)) << kept;
  }
  // Neither a folder that is not there nor a mask without matches is an error.
  EXPECT_NO_THROW(DeleteFiles(dir / "missing/*.*"));
}

TEST(DeleteFilesTest, ThroughOneListingForManyMasksDeletesWhatEachMaskDeletesAlone) {
  TempDir dir;
  // The masks run one after the other over the same folder, so they overlap on purpose. The first
  // already deletes DXCORERS25.DCP, and the third then names a file that is gone. "*.lib" takes
  // cxGrid.lib but not the read-only one, which leaves nothing for "*.*" to delete.
  const std::vector<std::string> masks = {"dxCoreRS25.*", "dxCoreRS250.*", "dxcorers25.dcp", "*.lib", "*.*"};
  const auto make_folder = [](const TempDir& folder) {
    for (const char* name : {"dxCoreRS25.bpl", "dxCoreRS25.map", "dxCoreRS25", "DXCORERS25.DCP",
                             "dxCoreRS250.bpl", "dxCoreRS25.lib", "cxGrid.lib", "Sub/dxCoreRS25.bpl"}) {
      WriteFile(folder / name, "x");
    }
    SetFileAttributes(folder / "dxCoreRS25.lib", kAttrReadOnly);
    fs::create_directory(ToFsPath(folder / "dxCoreRS25.dir"));
  };
  TempDir alone;
  make_folder(dir);
  make_folder(alone);
  // One object serves all the masks, so later calls work with names listed before earlier calls
  // deleted files.
  FolderNames names;
  for (const std::string& mask : masks) {
    SCOPED_TRACE(mask);
    DeleteFiles(alone / mask);
    DeleteFiles(dir / mask, names);
    // Compared after every mask, so that a difference is reported at the mask that caused it and
    // not at the end.
    EXPECT_EQ(NamesIn(dir), NamesIn(alone));
  }
  // Two equal folders would also result if both overloads deleted nothing or too much, so the end
  // state is checked by itself. The file in Sub needs its own check because NamesIn does not look
  // below the top level.
  EXPECT_TRUE(Exists(dir / "dxCoreRS25.lib"));
  EXPECT_TRUE(Exists(dir / "Sub/dxCoreRS25.bpl"));
  EXPECT_FALSE(Exists(dir / "cxGrid.lib"));
  EXPECT_NO_THROW(DeleteFiles(dir / "missing/*.*", names));
}

// One call takes several masks, parted by semicolons. "*.res" must find b.RES, and the folder
// Sub.dfm matches "*.dfm" but is not copied, nor is the file in it.
TEST(CopyFilesTest, CreatesTheTargetWithParentsAndReplacesFiles) {
  TempDir dir;
  WriteFile(dir / "src/a.dfm", "new a");
  WriteFile(dir / "src/b.RES", "new b");
  WriteFile(dir / "src/c.pas", "c");
  WriteFile(dir / "src/Sub.dfm/d.dfm", "d");

  CopyFiles(dir / "src/*.dfm;*.res", dir / "lib/25/Win64");
  EXPECT_EQ(ReadFile(dir / "lib/25/Win64/a.dfm"), "new a");
  EXPECT_EQ(ReadFile(dir / "lib/25/Win64/b.RES"), "new b");
  EXPECT_FALSE(Exists(dir / "lib/25/Win64/c.pas"));
  EXPECT_FALSE(Exists(dir / "lib/25/Win64/Sub.dfm"));

  WriteFile(dir / "src/a.dfm", "newer a");
  // The old text has 33 characters and the new one 5, so a copy that wrote over the start without
  // cutting the file would leave a visible tail.
  WriteFile(dir / "lib/25/Win64/b.RES", "stale, and longer than the source");
  // The same target as before, now with a slash at its end and already in place.
  CopyFiles(dir / "src/*.dfm;*.res", dir / "lib/25/Win64/");
  EXPECT_EQ(ReadFile(dir / "lib/25/Win64/a.dfm"), "newer a");
  EXPECT_EQ(ReadFile(dir / "lib/25/Win64/b.RES"), "new b");
}

TEST(CopyFilesTest, ALinkedSourceIsCopiedAsWhatItPointsAt) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  TempDir dir;
  WriteFile(dir / "src/a.dfm", "new a");
  fs::create_symlink(ToFsPath(dir / "src/a.dfm"), ToFsPath(dir / "src/linked.dfm"));
  CopyFiles(dir / "src/*.dfm", dir / "lib");
  EXPECT_EQ(ReadFile(dir / "lib/linked.dfm"), "new a");
  // Reading through a copied link would give the same text, so the kind of the entry is checked as
  // well.
  EXPECT_FALSE(fs::is_symlink(ToFsPath(dir / "lib/linked.dfm")));
}

TEST(CopyFilesTest, AnEmptyTargetIsAnError) {
  TempDir dir;
  WriteFile(dir / "src/a.dfm", "a");
  // Caught by hand, since the message is part of what is checked and not only the type.
  try {
    CopyFiles(dir / "src/*.dfm", "");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Unable to create directory");
  }
}

TEST(CopyFilesTest, ATargetThatCannotBeCreatedCopiesNothingAndRaisesNothing) {
  TempDir dir;
  WriteFile(dir / "src/a.dfm", "a");
  // A file holds the name that the target's parent folder needs, so the folder cannot be made.
  // Unlike the empty target, this is passed over in silence.
  WriteFile(dir / "blocked", "a file where a folder should be");
  EXPECT_NO_THROW(CopyFiles(dir / "src/*.dfm", dir / "blocked/lib"));
  EXPECT_EQ(ReadFile(dir / "blocked"), "a file where a folder should be");
}

TEST(CopySingleFileTest, OverwritesOnlyWhenAsked) {
  TempDir dir;
  WriteFile(dir / "source", "source");
  WriteFile(dir / "target", "target");
  // Without overwrite an existing target is no error: the call leaves it alone and returns.
  CopySingleFile(dir / "source", dir / "target", false);
  EXPECT_EQ(ReadFile(dir / "target"), "target");
  CopySingleFile(dir / "source", dir / "target", true);
  EXPECT_EQ(ReadFile(dir / "target"), "source");
  EXPECT_NO_THROW(CopySingleFile(dir / "missing", dir / "other", true));
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(Exists(dir / "other"));
}

TEST(DeleteDirTreeTest, RemovesEverythingReadOnlyAndHiddenIncluded) {
  TempDir dir;
  WriteFile(dir / "tree/locked.dcu", "x");
  WriteFile(dir / "tree/.hidden", "x");
  WriteFile(dir / "tree/Win64/deep/locked.dcu", "x");
  // Attributes are set only after all files are written, because a read-only folder may refuse new
  // entries. Locked files lie both at the top and two folders down, so the removal has to unlock
  // at each level.
  SetFileAttributes(dir / "tree/locked.dcu", kAttrReadOnly);
  SetFileAttributes(dir / "tree/Win64/deep/locked.dcu", kAttrReadOnly);
  SetFileAttributes(dir / "tree/Win64", kAttrReadOnly | kAttrDirectory);
  SetFileAttributes(dir / "tree", kAttrReadOnly | kAttrDirectory);

  EXPECT_TRUE(DeleteDirTree(dir / "tree"));
  EXPECT_FALSE(Exists(dir / "tree"));
}

TEST(DeleteDirTreeTest, RemovesLinksAsLinksAndLeavesTheirTargets) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  TempDir dir;
  WriteFile(dir / "outside/keep.txt", "keep");
  WriteFile(dir / "outside.txt", "keep");
  WriteFile(dir / "tree/a.txt", "x");
  fs::create_directory_symlink(ToFsPath(dir / "outside"), ToFsPath(dir / "tree/to_folder"));
  fs::create_symlink(ToFsPath(dir / "outside.txt"), ToFsPath(dir / "tree/to_file"));
  // A link back to the tree itself: a removal that followed links would go round in it or empty
  // the tree through it.
  fs::create_directory_symlink(ToFsPath(dir / "tree"), ToFsPath(dir / "tree/cycle"));
  SetFileAttributes(dir / "outside.txt", kAttrReadOnly);

  EXPECT_TRUE(DeleteDirTree(dir / "tree"));
  EXPECT_FALSE(Exists(dir / "tree"));
  EXPECT_EQ(ReadFile(dir / "outside/keep.txt"), "keep");
  // Deleting a read-only entry means clearing its attribute first. Done through the link to_file,
  // that would unlock the file outside.
  EXPECT_EQ(GetFileAttributes(dir / "outside.txt"), kAttrReadOnly);

  // Here the given path is itself a link to a folder. The link goes, the answer is true and the
  // folder behind it keeps its contents.
  fs::create_directory_symlink(ToFsPath(dir / "outside"), ToFsPath(dir / "linked_tree"));
  EXPECT_TRUE(DeleteDirTree(dir / "linked_tree"));
  EXPECT_FALSE(Exists(dir / "linked_tree"));
  EXPECT_EQ(ReadFile(dir / "outside/keep.txt"), "keep");
}

// False stands both for a path that is not there and for a plain file, which must not be deleted
// as if it were a tree.
TEST(DeleteDirTreeTest, WhatIsNoFolderAnswersFalseAndStays) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  EXPECT_FALSE(DeleteDirTree(dir / "missing"));
  EXPECT_FALSE(DeleteDirTree(dir / "file"));
  EXPECT_TRUE(Exists(dir / "file"));
}

TEST(IsDirEmptyExceptTest, AnswersForTheLibraryFolderShapes) {
  struct Case {
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* sub_dir;
    bool expected;
  };
  // A missing or empty Library counts as empty, and so does one that holds just the named folder,
  // in whatever capitals and with or without a closing slash. Another folder or a loose file
  // beside it makes the answer false, as does another folder in its place.
  const Case cases[] = {
      {{"Library/Sources"}, {}, "Library/Sources", true},
      {{"Library/Sources"}, {}, "library/SOURCES/", true},
      {{"Library/Sources", "Library/RS25"}, {}, "Library/Sources", false},
      {{"Library/Sources"}, {"Library/readme.txt"}, "Library/Sources", false},
      {{"Library/RS25"}, {}, "Library/Sources", false},
      {{"Library"}, {}, "Library/Sources", true},
      {{}, {}, "Library/Sources", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const char* folder : c.folders) fs::create_directories(ToFsPath(dir / folder));
    for (const char* file : c.files) WriteFile(dir / file, "x");
    EXPECT_EQ(IsDirEmptyExcept(dir / "Library", dir / c.sub_dir), c.expected)
        << c.sub_dir << " with " << c.folders.size() << " folders and " << c.files.size() << " files";
  }
}

TEST(IsDirEmptyExceptTest, TheSubFolderIsNamedWithItsFolder) {
  TempDir dir;
  fs::create_directories(ToFsPath(dir / "Library/Sources"));
  // "Sources" alone is not looked up below Library. The folder there then counts as something
  // else, and the answer is false.
  EXPECT_FALSE(IsDirEmptyExcept(dir / "Library", "Sources"));
}

}  // namespace
}  // namespace quaystone
