#include "platform/windows_paths.h"

#include <gtest/gtest.h>

namespace quaystone {
namespace {

TEST(SameWindowsPath, FollowsTheWindowsRules) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Vendor\\Lib", "c:\\vendor\\LIB", true},
      {"C:\\Vendor\\Lib", "C:/Vendor/Lib", true},
      {"/sb/lib/Win64", "\\SB\\LIB\\win64", true},
      {"C:\\Größe", "C:\\GRÖßE", true},
      {"C:\\Straße", "C:\\STRASSE", false},  // one letter never becomes two
      {"C:\\Müller\\Ærø", "c:\\MÜLLER\\æRØ", true},
      {"C:\\Łódź", "c:\\łÓDŹ", true},
      {"C:\\Παράδειγμα", "C:\\ΠΑΡΆΔΕΙΓΜΑ", true},
      {"C:\\Проект\\Ёлка", "c:\\проект\\ёлка", true},
      {"C:\\Vendor\\Lib", "C:\\Vendor\\Lib\\", false},
      {"C:\\Vendor\\Lib", "C:\\Vendor\\Li", false},
      {"C:\\a\\.\\b", "C:\\a\\b", false},
      {"caf\xE9", "CAF\xC9", false},  // Windows-1252 bytes are not UTF-8 letters
      {"caf\xE9", "caf\xE9", true},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameWindowsPath(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameWindowsPath(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

TEST(WithoutTrailingWindowsDelimiter, DropsOneDelimiterOfEitherKind) {
  EXPECT_EQ(WithoutTrailingWindowsDelimiter("C:\\Lib\\"), "C:\\Lib");
  EXPECT_EQ(WithoutTrailingWindowsDelimiter("/sb/lib/"), "/sb/lib");
  EXPECT_EQ(WithoutTrailingWindowsDelimiter("/sb/lib//"), "/sb/lib/");
  EXPECT_EQ(WithoutTrailingWindowsDelimiter("/sb/lib"), "/sb/lib");
  EXPECT_EQ(WithoutTrailingWindowsDelimiter("\\"), "\\");
  EXPECT_EQ(WithoutTrailingWindowsDelimiter(""), "");
}

}  // namespace
}  // namespace quaystone
