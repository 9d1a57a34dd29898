#include "platform/windows_wildcards.h"

#include <gtest/gtest.h>

namespace quaystone {
namespace {

struct WildcardCase {
  const char* name;
  const char* mask;
  bool plain;    // MatchesWildcard
  bool windows;  // MatchesWindowsFileMask
};

TEST(WindowsWildcardsTest, MatchesNamesAsWindowsListsThem) {
  const WildcardCase cases[] = {
      {"dxCore.dpk", "*.dpk", true, true},
      {"DXCORE.DPK", "dxcore.dpk", true, true},
      {"dxCore.dpkx", "*.dpk", false, false},
      {"dxCore.dpk", "dx*.d?k", true, true},
      {"dxCore.dk", "dx*.d?k", false, false},
      {"a", "?", true, true},
      {"ab", "?", false, false},
      {"", "*", true, true},
      {"aXbXc", "*X*X*", true, true},
      {"aXb", "*X*X*", false, false},
      {"abcabd", "*abd", true, true},
      {"mississippi", "*sip*i", true, true},
      {"mississippi", "*sip*x", false, false},
      {"dxCoreRS25.bpl", "dxCoreRS25.*", true, true},
      {"dxCoreRS250.bpl", "dxCoreRS25.*", false, false},
      // A name without a dot is also tried with one at its end.
      {"dxCoreRS25", "dxCoreRS25.*", false, true},
      {"Makefile", "makefile.", false, true},
      {"Makefile", "*.", false, true},
      {"Make.file", "*.", false, false},
      {"Makefile", "*.*", false, true},
      {".hidden", "*.*", true, true},
      {"Makefile", "Makefile", true, true},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.mask), c.plain) << c.name << " against " << c.mask;
    EXPECT_EQ(MatchesWindowsFileMask(c.name, c.mask), c.windows) << c.name << " against " << c.mask;
  }
}

TEST(WindowsWildcardsTest, ManyStarsStayFast) {
  const std::string name(2000, 'a');
  EXPECT_FALSE(MatchesWildcard(name, "*a*a*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
}  // namespace quaystone
