// File attributes, listings and deep paths through the wide file functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/win32/windows_api.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(FileAttributesWin32, TheSettableBitsAreSetAndReadBackAsWindowsKeepsThem) {
  TempDir dir;
  const std::string file = dir / "dxCore.dcu";
  WriteFile(file, "x");
  const std::uint32_t cases[] = {kAttrReadOnly, kAttrHidden | kAttrArchive, kAttrSysFile | kAttrReadOnly | kAttrHidden,
                                 kAttrArchive};
  // Wine keeps the archive bit on every file, and shows it for a normal one.
  constexpr std::uint32_t kCompared = kAttrAnyFile & ~kAttrArchive & ~kAttrNormal;
  // All cases use one file, so each call must replace the earlier bits, not add to them. After
  // system, read-only and hidden, the archive case has to read back as 0 under the mask.
  for (const std::uint32_t wanted : cases) {
    ASSERT_TRUE(SetFileAttributes(file, wanted)) << wanted;
    EXPECT_EQ(*GetFileAttributes(file) & kCompared, wanted & kCompared);
    // Unmasked this time: whatever the system reports, the archive bit included, must come through
    // unchanged.
    EXPECT_EQ(*GetFileAttributes(file), ::GetFileAttributesW(win32::Widen(file).c_str()));
  }
  ASSERT_TRUE(SetFileAttributes(file, 0));
  EXPECT_EQ(*GetFileAttributes(file) & kCompared, 0u);
  EXPECT_EQ(*GetFileAttributes(dir.path()) & kAttrDirectory, kAttrDirectory);
  EXPECT_FALSE(GetFileAttributes(dir / "absent"));
  EXPECT_FALSE(SetFileAttributes(dir / "absent", kAttrReadOnly));
}

TEST(FileAttributesWin32, AListingIsTheFileSystemsOwnWithEachEntrysAttributes) {
  TempDir dir;
  for (const char* name : {"b.pas", "A.dpk", "c folder", "Ärger.inc"}) {
    // A name without a dot becomes a folder, the others files.
    if (std::string(name).find('.') == std::string::npos) {
      ::CreateDirectoryW(win32::Widen(dir / name).c_str(), nullptr);
    } else {
      WriteFile(dir / name, name);
    }
  }
  ::SetFileAttributesW(win32::Widen(dir / "b.pas").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);

  std::vector<std::string> expected;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win32::Widen(dir / "*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  // FindFirstFileW has already filled in the first entry, so it is used before the next one is
  // asked for.
  do {
    const std::string name = win32::Narrow(found.cFileName);
    if (name != "." && name != "..") expected.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);

  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.path(), entries));
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    names.push_back(entry.name);
    if (entry.name == "b.pas") {
      EXPECT_EQ(entry.attributes & (kAttrSysFile | kAttrHidden), kAttrSysFile | kAttrHidden);
    }
    if (entry.name == "c folder") {
      EXPECT_TRUE(entry.attributes & kAttrDirectory);
    }
  }
  // This compares the order too: ListDirectory must keep the order in which the system lists the
  // entries and leave out "." and "..".
  EXPECT_EQ(names, expected);
  entries.clear();
  EXPECT_FALSE(ListDirectory(dir / "absent", entries));
}

TEST(FileAttributesWin32, PathsLongerThan260CharactersWork) {
  TempDir dir;
  std::string folder = dir.path();
  // Each round adds 41 characters, so a path of 50 ends at 337 after seven rounds.
  // CreateDirectoryW makes one level at a time, so every folder on the way is created in turn.
  while (folder.size() < 300) {
    folder += "\\" + std::string(40, 'd');
    ::CreateDirectoryW(win32::FilePath(folder).c_str(), nullptr);
  }
  const std::string file = folder + "\\dxCoreRS25.dcp";
  ASSERT_GT(file.size(), 300u);
  WriteFileAtomically(file, "deep");
  EXPECT_EQ(ReadFileBytes(file), "deep");
  ASSERT_TRUE(SetFileAttributes(file, kAttrReadOnly));
  EXPECT_EQ(*GetFileAttributes(file) & kAttrReadOnly, kAttrReadOnly);
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(ListDirectory(folder, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "dxCoreRS25.dcp");
  // DeleteFileW refuses a read-only file, so the attribute comes off before the temporary folder
  // goes out of scope.
  SetFileAttributes(file, 0);
}

TEST(FileIoWin32, ErrorsNameTheFileWithTheSystemsReason) {
  TempDir dir;
  // The folder "absent" is missing, not just the file, and for that Windows gives error 3, path
  // not found, instead of 2, file not found.
  const std::string target = dir / "Bücher und Hefte/absent/EnvOptions.proj";
  // Each lambda has its own type, so both are wrapped in std::function to share one list.
  for (const auto& call : {std::function<void()>([&] { WriteFileAtomically(target, "new"); }),
                           std::function<void()>([&] { ReadFileBytes(target); })}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      // The path must appear just as the caller wrote it, with its umlaut, spaces and forward
      // slashes.
      EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("(error 3)"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace quaystone
