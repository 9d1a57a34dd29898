#include "installations/config_set_aside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The user writes a new .cfg while the compile runs: putting the old one
// back would destroy it, so the old one stays under its aside name, and the
// note says so.
TEST(SharedSetAside, NeverReplacesAFileWrittenWhileItWasAside) {
  TempDir dir;
  const std::string cfg = dir / "dxCoreRS25.cfg";
  WriteFile(cfg, "-DOLD\n");
  std::vector<std::string> notes;
  {
    SharedSetAside aside(cfg, [&notes](const std::string& line) { notes.push_back(line); });
    EXPECT_FALSE(FileExists(cfg));
    WriteFile(cfg, "-DNEW\n");
    aside.Restore();
  }
  EXPECT_EQ(ReadFile(cfg), "-DNEW\n");
  EXPECT_EQ(ReadFile(cfg + ".aside1"), "-DOLD\n");
  EXPECT_EQ(notes, (std::vector<std::string>{"Left " + cfg + ".aside1 as it is: " + cfg +
                                             " was written during the compile"}));
}

// Holders of one file in this process share the set-aside: the second holder
// must not take the first one's copy for a leftover of a killed run.
TEST(SharedSetAside, ASecondHolderLeavesTheFirstOnesCopyAlone) {
  TempDir dir;
  const std::string cfg = dir / "dxCoreRS25.cfg";
  WriteFile(cfg, "-DKEPT\n");
  std::vector<std::string> notes;
  auto note = [&notes](const std::string& line) { notes.push_back(line); };
  {
    SharedSetAside first(cfg, note);
    SharedSetAside second(cfg, note);
    EXPECT_FALSE(FileExists(cfg));
    EXPECT_EQ(ReadFile(cfg + ".aside1"), "-DKEPT\n");
    first.Restore();
    EXPECT_FALSE(FileExists(cfg)) << "back while the second holder still needs it away";
  }
  EXPECT_EQ(ReadFile(cfg), "-DKEPT\n");
  EXPECT_FALSE(FileExists(cfg + ".aside1"));
  EXPECT_TRUE(notes.empty());
}

// Names that only look like aside copies are the user's and stay.
TEST(SharedSetAside, LeavesFilesThatAreNoAsideCopies) {
  TempDir dir;
  const std::string cfg = dir / "dxCoreRS25.cfg";
  const std::vector<std::string> others = {cfg + ".aside", cfg + ".asidex", cfg + ".aside1.bak",
                                           dir / "dxCoreRS250.cfg.aside1"};
  for (const std::string& other : others) WriteFile(other, "mine\n");
  std::vector<std::string> notes;
  {
    SharedSetAside aside(cfg, [&notes](const std::string& line) { notes.push_back(line); });
  }
  EXPECT_FALSE(FileExists(cfg));
  for (const std::string& other : others) EXPECT_EQ(ReadFile(other), "mine\n") << other;
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace quaystone
