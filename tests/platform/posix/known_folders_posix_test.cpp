// Where a POSIX system keeps the folders: the environment decides.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/known_folders.h"
#include "platform/paths.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ScopedVariable;
using testing::TempDir;

TEST(KnownFoldersPosix, ApplicationDataPrefersAppdataThenXdgThenHome) {
  struct Case {
    // nullopt stands for a variable that is not set, which is a different case from one set to an
    // empty string.
    std::optional<std::string> appdata, xdg, home;
    std::string expected;
  };
  // An empty variable is passed over like an unset one: with APPDATA "" the answer is "/xdg". Only
  // HOME gets "/.config" added, and a trailing slash is dropped first, so "/home/u/" gives
  // "/home/u/.config".
  const Case cases[] = {
      {"/a/roaming", "/xdg", "/home/u", "/a/roaming"},
      {"/a/roaming/", std::nullopt, "/home/u", "/a/roaming"},
      {std::nullopt, "/xdg", "/home/u", "/xdg"},
      {"", "/xdg", "/home/u", "/xdg"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.config"},
      {std::nullopt, "", "/home/u/", "/home/u/.config"},
  };
  for (const Case& c : cases) {
    // The three variables last for one pass of the loop, so no case sees the values of the one
    // before.
    ScopedVariable appdata("APPDATA", c.appdata);
    ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(GetKnownFolder(KnownFolder::ApplicationData), c.expected)
        << c.appdata.value_or("-") << " " << c.xdg.value_or("-") << " " << c.home.value_or("-");
  }
}

TEST(KnownFoldersPosix, TemporaryFollowsTmpdir) {
  TempDir dir;
  // Set with a trailing slash, while the folder is expected without one.
  ScopedVariable tmpdir("TMPDIR", dir.path() + "/");
  EXPECT_EQ(GetKnownFolder(KnownFolder::Temporary), dir.path());
}

}  // namespace
}  // namespace quaystone
