/*
 * Checks the display name, short tag, version number and vendor folder that the naming functions
 * derive for IDE versions. The tests pass plain values and share no state, so their order does not
 * matter.
 */
#include "installations/ide_names.h"

#include <gtest/gtest.h>

namespace quaystone {
namespace {

struct BdsCase {
  int version;
  const char* name;
  const char* tag;
};

TEST(IdeNames, RadStudioVersions) {
  // The version text shows up where a number has no product name of its own: 13 gives RAD Studio
  // 13.0 and 24 gives RAD Studio 24.0, while 37 is known and gives RAD Studio 13. Tags are not the
  // version plus a fixed offset: 6 is d12, 7 is d14, and both 12 and 13 are d19.
  const BdsCase cases[] = {
      {1, "C#Builder 1.0", "cs1"},    {2, "Delphi 8", "d8"},
      {3, "Delphi 2005", "d9"},       {4, "Borland Developer Studio 2006", "d10"},
      {5, "RAD Studio 2007", "d11"},  {6, "RAD Studio 2009", "d12"},
      {7, "RAD Studio 2010", "d14"},  {8, "RAD Studio XE", "d15"},
      {9, "RAD Studio XE2", "d16"},   {12, "RAD Studio XE5", "d19"},
      {13, "RAD Studio 13.0", "d19"}, {14, "RAD Studio XE6", "d20"},
      {16, "RAD Studio XE8", "d22"},  {17, "RAD Studio 10", "d23"},
      {18, "RAD Studio 10.1", "d24"}, {19, "RAD Studio 10.2", "d25"},
      {20, "RAD Studio 10.3", "d26"}, {21, "RAD Studio 10.4", "d27"},
      {22, "RAD Studio 11", "d28"},   {23, "RAD Studio 12", "d29"},
      {24, "RAD Studio 24.0", "d30"}, {37, "RAD Studio 13", "d37"},
      {38, "RAD Studio 38.0", "d38"},
  };
  const TJclBorPersonalities all = {bpDelphi32, bpBCBuilder32};
  for (const BdsCase& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(DisplayName(brBorlandDevStudio, c.version, std::to_string(c.version) + ".0", all), c.name);
    EXPECT_EQ(VersionTag(brBorlandDevStudio, c.version), c.tag);
  }
}

TEST(IdeNames, ClassicIdesAndBds5Personalities) {
  EXPECT_EQ(DisplayName(brDelphi, 7, "7.0", {bpDelphi32}), "Delphi 7");
  EXPECT_EQ(VersionTag(brDelphi, 7), "d7");
  EXPECT_EQ(DisplayName(brCppBuilder, 6, "6.0", {bpBCBuilder32}), "C++Builder 6");
  EXPECT_EQ(VersionTag(brCppBuilder, 6), "c6");
  // In version 5 a single personality gives the name of its own product, and two together give the
  // suite's name, even without C++ among them.
  EXPECT_EQ(DisplayName(brBorlandDevStudio, 5, "5.0", {bpDelphi32}), "Delphi 2007");
  EXPECT_EQ(DisplayName(brBorlandDevStudio, 5, "5.0", {bpBCBuilder32}), "C++Builder 2007");
  EXPECT_EQ(DisplayName(brBorlandDevStudio, 5, "5.0", {bpDelphi32, bpDelphiNet32}), "RAD Studio 2007");
}

// The number is the run of digits before the first dot; a name without leading digits gives 0.
TEST(IdeNames, VersionNumberComesFromTheKeyName) {
  EXPECT_EQ(VersionNumberOfKeyName("19.0"), 19);
  EXPECT_EQ(VersionNumberOfKeyName("7"), 7);
  EXPECT_EQ(VersionNumberOfKeyName("7.0.1"), 7);
  EXPECT_EQ(VersionNumberOfKeyName(".5"), 0);
  EXPECT_EQ(VersionNumberOfKeyName("x.0"), 0);
  EXPECT_EQ(VersionNumberOfKeyName(""), 0);
}

TEST(IdeNames, VendorFolderByVersion) {
  EXPECT_EQ(BdsVendorFolder(5), "Borland");
  EXPECT_EQ(BdsVendorFolder(6), "CodeGear");
  EXPECT_EQ(BdsVendorFolder(7), "CodeGear");
  EXPECT_EQ(BdsVendorFolder(8), "Embarcadero");
}

}  // namespace
}  // namespace quaystone
