/*
 * Runs CommaTextToList over a table of texts, each with the exact names it must give in order,
 * from plain lists to quoted names, doubled quotes and a quote that is never closed.
 */
#include "catalogue/comma_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaystone {
namespace {

using Names = std::vector<std::string>;

TEST(CommaTextToListTest, SplitsAtCommasAndBlanksAndDropsEmptyNames) {
  const struct {
    std::string text;
    Names names;
  } cases[] = {
      {"dxCore, dcldxCore", {"dxCore", "dcldxCore"}},
      {"a, b,, c,", {"a", "b", "c"}},
      {"a b", {"a", "b"}},
      {"a,b", {"a", "b"}},
      {"\t a\r\nb\x01"
       "c ",
       {"a", "b", "c"}},
      {" , ,a", {"a"}},
      {"\"My Pack\", Other", {"My Pack", "Other"}},
      {"\"a,b\"", {"a,b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\", a, \"\"", {"a"}},
      {"\"a\"b", {"a", "b"}},
      {"x\"y\"", {"x\"y\""}},
      {"\"unclosed, rest", {"unclosed, rest"}},
      {"", {}},
      {"   ", {}},
      {",,,", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The list starts out filled, so each case also proves that old content is replaced; the blank
    // texts must leave it empty.
    Names list{"left over"};
    CommaTextToList(c.text, list);
    EXPECT_EQ(list, c.names);
  }
}

}  // namespace
}  // namespace quaystone
