/*
 * Hands the rewrite of an existing option file to ExpectRewriteKeepsOwnership as a callback; the
 * file is written once beforehand so that there is ownership to keep.
 */
#include <gtest/gtest.h>

#include "installations/option_file.h"
#include "support/file_ownership.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

TEST(OptionFileOwnership, ARewriteKeepsTheOwnerGroupAndMode) {
  testing::TempDir dir;
  const std::string file = dir / "EnvOptions.proj";
  testing::WriteFile(file, "<Project/>\r\n");
  testing::ExpectRewriteKeepsOwnership(file, [&] {
    WriteOptionFile(file, {"<Project><PropertyGroup/></Project>\r\n", OptionFileEncoding::Utf8});
  });
}

}  // namespace
}  // namespace quaystone
