/*
 * Checks how a packed file version becomes the text shown to the user, including the empty text
 * for an absent version.
 */
#include "util/app_version.h"

#include <gtest/gtest.h>

namespace quaystone {
namespace {

// Packs two 16-bit parts into each word: 2, 1, 3, 40 gives 0x00020001 and 0x00030028. Every part
// must stay within 65535 or it spills into its neighbour.
FixedFileVersion Version(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                         std::uint32_t build) {
  return FixedFileVersion{major << 16 | minor, release << 16 | build};
}

TEST(AppVersionTest, ShowsMajorMinorAndANonZeroRelease) {
  const std::pair<FixedFileVersion, const char*> cases[] = {
      {Version(2, 1, 3, 40), "v2.1.3"},
      {Version(2, 0, 0, 7), "v2.0"},
      {Version(0, 1, 0, 1), "v0.1"},
      {Version(10, 20, 300, 0), "v10.20.300"},
      {Version(65535, 65535, 65535, 65535), "v65535.65535.65535"},
  };
  for (const auto& [version, expected] : cases) EXPECT_EQ(FormatAppVersionText(version), expected);
  EXPECT_EQ(FormatAppVersionText(std::nullopt), "");
}

TEST(AppVersionTest, TheProgramHasAVersionText) { EXPECT_EQ(GetAppVersionText().substr(0, 1), "v"); }

}  // namespace
}  // namespace quaystone
