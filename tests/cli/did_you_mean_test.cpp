/*
 * Checks the two functions behind name suggestions with tables of cases: EditDistance, and
 * ClosestName, which answers an empty string when it has nothing to suggest.
 */
#include "cli/did_you_mean.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace quaystone {
namespace {

TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions) {
  struct Case {
    std::string_view from, to;
    std::size_t distance;
  };
  // A swapped pair counts as two edits: "isntall" differs from "install" in two positions, s for n
  // and n for s.
  for (const Case& test_case :
       {Case{"", "", 0}, Case{"", "abc", 3}, Case{"abc", "", 3}, Case{"install", "install", 0},
        Case{"instal", "install", 1}, Case{"isntall", "install", 2}, Case{"kitten", "sitting", 3},
        Case{"--wn64", "--win64", 1}}) {
    EXPECT_EQ(EditDistance(test_case.from, test_case.to), test_case.distance)
        << test_case.from << " " << test_case.to;
    EXPECT_EQ(EditDistance(test_case.to, test_case.from), test_case.distance)
        << test_case.to << " " << test_case.from;
  }
}

TEST(ClosestName, NamesOnlyWhatIsASlipAway) {
  constexpr std::array<std::string_view, 6> kNames = {"ides",      "components",          "install",
                                                      "uninstall", "search-new-packages", "profile"};
  struct Case {
    std::string_view mistyped, closest;
  };
  // Distance alone does not decide. "componnets" is two edits from "components" and is matched,
  // while "ins" is also two from "ides" (n to d, insert e) and gets no suggestion.
  for (const Case& test_case : {Case{"instal", "install"}, Case{"unistall", "uninstall"}, Case{"ide", "ides"},
                                Case{"componnets", "components"}, Case{"profil", "profile"},
                                // too far from every name to be a slip
                                Case{"idx", ""}, Case{"frobnicate", ""}, Case{"ins", ""}, Case{"", ""},
                                // a name that is right needs no suggestion
                                Case{"ides", ""}}) {
    EXPECT_EQ(ClosestName(test_case.mistyped, kNames), test_case.closest) << test_case.mistyped;
  }
}

}  // namespace
}  // namespace quaystone
