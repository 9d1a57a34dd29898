#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr std::string_view kRegistryText =
    "Windows Registry Editor Version "
    "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\User]\r\n\"Kept\"=\"yes\"\r\n\r\n";

bool IsSymlink(const std::string& path) { return fs::is_symlink(fs::symlink_status(ToFsPath(path))); }

// A file that is a link in place of the one being written: the rewrite replaces
// the link with a file of the new content, and what it pointed at keeps its bytes.
TEST(AtomicWriteOverALink, ReplacesASymbolicLinkAndLeavesItsTarget) {
  TempDir dir;
  WriteFile(dir / "user/settings.xml", "user's own");
  fs::permissions(ToFsPath(dir / "user/settings.xml"), fs::perms::owner_read);
  fs::create_directories(ToFsPath(dir / "ide"));
  fs::create_symlink(ToFsPath(dir / "user/settings.xml"), ToFsPath(dir / "ide/EnvOptions.proj"));
  fs::create_symlink(ToFsPath(dir / "user/absent.xml"), ToFsPath(dir / "ide/dangling.proj"));

  WriteFileAtomically(dir / "ide/EnvOptions.proj", "new content");
  WriteFileAtomically(dir / "ide/dangling.proj", "also new");

  EXPECT_EQ(ReadFile(dir / "user/settings.xml"), "user's own");
  EXPECT_FALSE(fs::exists(ToFsPath(dir / "user/absent.xml")));
  for (const char* name : {"ide/EnvOptions.proj", "ide/dangling.proj"}) {
    EXPECT_FALSE(IsSymlink(dir / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(ToFsPath(dir / name))) << name;
  }
  EXPECT_EQ(ReadFile(dir / "ide/EnvOptions.proj"), "new content");
  EXPECT_EQ(ReadFile(dir / "ide/dangling.proj"), "also new");
}

TEST(AtomicWriteOverALink, GivesAHardLinkedFileANewFileOfItsOwn) {
  TempDir dir;
  WriteFile(dir / "user/registry.reg", "user's own");
  fs::create_hard_link(ToFsPath(dir / "user/registry.reg"), ToFsPath(dir / "machine.reg"));

  WriteFileAtomically(dir / "machine.reg", "new content");

  EXPECT_EQ(ReadFile(dir / "user/registry.reg"), "user's own");
  EXPECT_EQ(ReadFile(dir / "machine.reg"), "new content");
  EXPECT_EQ(fs::hard_link_count(ToFsPath(dir / "machine.reg")), 1u);
}

// The registry file read through a link: a change keeps every value that was
// there, and lands in a file of its own where the link stood.
TEST(RegistryFileOverALink, AChangeReplacesTheLinkWithTheWholeChangedContent) {
  TempDir dir;
  WriteFile(dir / "user/registry.reg", kRegistryText);
  fs::create_directories(ToFsPath(dir / "machine"));
  fs::create_symlink(ToFsPath(dir / "user/registry.reg"), ToFsPath(dir / "machine/registry.reg"));

  const auto registry = OpenRegistryFile(dir / "machine/registry.reg");
  registry->WriteValue(RegistryHive::CurrentUser, "Software\\Q", "N", {RegistryValueType::String, "v", 0});

  EXPECT_EQ(ReadFile(dir / "user/registry.reg"), kRegistryText);
  EXPECT_FALSE(IsSymlink(dir / "machine/registry.reg"));
  const auto reopened = OpenRegistryFile(dir / "machine/registry.reg");
  const auto kept = reopened->ReadValue(RegistryHive::CurrentUser, "Software\\User", "Kept");
  const auto added = reopened->ReadValue(RegistryHive::CurrentUser, "Software\\Q", "N");
  ASSERT_TRUE(kept && added);
  EXPECT_EQ(kept->text, "yes");
  EXPECT_EQ(added->text, "v");
}

}  // namespace
}  // namespace quaystone
