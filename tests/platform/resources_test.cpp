/*
 * Resource lookup must ignore letter case, match name and type in full and hand back the stored
 * bytes unchanged. The lookup tests go through FindResource, whose empty result means that nothing
 * matched. The version test splits the configured version text by itself and compares the packed
 * numbers with those of ReadOwnFileVersion.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

TEST(ResourcesTest, FindsResourcesIgnoringCaseOfNameAndType) {
  const std::optional<std::string_view> profile = FindResource("Profile", "ini");
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->empty());
  for (const auto& [name, type] : {std::pair{"PROFILE", "INI"}, std::pair{"profile", "Ini"}}) {
    const std::optional<std::string_view> found = FindResource(name, type);
    ASSERT_TRUE(found) << name << "/" << type;
    // Comparing addresses shows that each spelling reaches the same resource, not just equal
    // bytes.
    EXPECT_EQ(found->data(), profile->data());
  }
  EXPECT_TRUE(FindResource("readme", "txt"));
}

TEST(ResourcesTest, AnUnknownNameOrTypeFindsNothing) {
  EXPECT_FALSE(FindResource("Profile", "TXT"));
  EXPECT_FALSE(FindResource("Readme", "ini"));
  EXPECT_FALSE(FindResource("Profil", "ini"));
  EXPECT_FALSE(FindResource("", ""));
}

TEST(ResourcesTest, TheChangeLogKeepsItsBytesAndWindowsLineEnds) {
  const std::optional<std::string_view> readme = FindResource("Readme", "TXT");
  ASSERT_TRUE(readme);
  EXPECT_EQ(readme->substr(0, 20), "Quaystone change log");
  ASSERT_FALSE(readme->empty());
  EXPECT_EQ(readme->back(), '\n');
  for (std::size_t at = readme->find('\n'); at != std::string_view::npos; at = readme->find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && (*readme)[at - 1] == '\r') << "bare LF at byte " << at;
  }
}

TEST(ResourcesTest, TheVersionIsTheProjectsInFourSixteenBitParts) {
  // The version that the build was configured with.
  const std::optional<std::string> configured = std::string(QUAYSTONE_PROJECT_VERSION);
  std::uint32_t parts[4] = {0, 0, 0, 0};
  std::size_t index = 0;
  // "1.2" gives 1, 2, 0, 0, as parts not named keep their zero. At the last part dot is npos, so
  // dot - start is a huge count, which substr cuts to the end of the text.
  for (std::size_t start = 0; index < 4; ++index) {
    const std::size_t dot = configured->find('.', start);
    parts[index] = static_cast<std::uint32_t>(std::stoul(configured->substr(start, dot - start)));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  const std::optional<FixedFileVersion> version = ReadOwnFileVersion();
  ASSERT_TRUE(version);
  EXPECT_EQ(version->file_version_ms, parts[0] << 16 | parts[1]) << *configured;
  EXPECT_EQ(version->file_version_ls, parts[2] << 16 | parts[3]) << *configured;
}

}  // namespace
}  // namespace quaystone
