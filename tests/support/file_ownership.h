#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace quaystone::testing {

// An owner and group that no file of the test has by itself, as a user's
// settings file has when a run as root rewrites it.
constexpr uid_t kForeignOwner = 4321;
constexpr gid_t kForeignGroup = 8765;
constexpr mode_t kUserMode = 0640;

// Gives the existing file a foreign owner, group and mode, lets rewrite
// replace it, and expects the new file to have them still. Only root can
// give a file away, so the test is skipped for anyone else.
inline void ExpectRewriteKeepsOwnership(const std::string& file, const std::function<void()>& rewrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  ASSERT_EQ(::chown(file.c_str(), kForeignOwner, kForeignGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), kUserMode), 0);
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  rewrite();

  struct stat after;
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced, so the test shows nothing";
  EXPECT_EQ(after.st_uid, kForeignOwner);
  EXPECT_EQ(after.st_gid, kForeignGroup);
  EXPECT_EQ(after.st_mode & 07777, kUserMode);
}

}  // namespace quaystone::testing
