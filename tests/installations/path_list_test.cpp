/*
 * Runs tables of semicolon-separated folder lists through AddToPathList and RemoveFromPathList,
 * which edit the list in place and return whether they changed it. Each row holds the list before,
 * the folder and the list after, so the expected return value follows from whether the two lists
 * differ.
 */
#include "installations/path_list.h"

#include <gtest/gtest.h>

namespace quaystone {
namespace {

struct Case {
  const char* list;
  const char* folder;
  const char* expected;
};

TEST(AddToPathList, AppendsUnlessTheFolderIsListed) {
  const Case cases[] = {
      {"", "/vendor/lib", "/vendor/lib"},
      {"$(BDS)/lib;C:\\Foreign", "/vendor/lib", "$(BDS)/lib;C:\\Foreign;/vendor/lib"},
      // Empty entries are entries: they stay where they are.
      {"a;;b;", "/vendor/lib", "a;;b;;/vendor/lib"},
      {"C:\\Vendor\\Lib;b", "c:/VENDOR/lib", "C:\\Vendor\\Lib;b"},
      {"a;/Vendor/Lib", "/vendor/lib", "a;/Vendor/Lib"},
      // Adding neither expands variables nor ignores a trailing delimiter.
      {"$(DX)/lib", "/vendor/lib", "$(DX)/lib;/vendor/lib"},
      {"/vendor/lib/", "/vendor/lib", "/vendor/lib/;/vendor/lib"},
  };
  for (const Case& c : cases) {
    std::string list = c.list;
    // A row whose two lists are equal, such as "a;/Vendor/Lib", demands false as well as an
    // untouched spelling.
    EXPECT_EQ(AddToPathList(list, c.folder), std::string(c.list) != c.expected) << c.list;
    EXPECT_EQ(list, c.expected) << c.list;
  }
}

TEST(RemoveFromPathList, RemovesTheFirstEqualEntryOnly) {
  VariableExpander variables;
  // Defined as DX but written $(dx) in the table, so variable names must match without regard to
  // case: $(dx)/lib expands to /vendor/lib and is removed.
  variables.Add("DX", "/vendor");
  const Case cases[] = {
      {"a;/vendor/lib;b;/vendor/lib", "/vendor/lib", "a;b;/vendor/lib"},
      {"a;;/VENDOR/LIB;b;", "/vendor/lib", "a;;b;"},
      {"/vendor/lib\\;a", "/vendor/lib", "a"},
      {"a;/vendor/lib", "/vendor/lib/", "a"},
      {"a;$(dx)/lib;b", "/vendor/lib", "a;b"},
      {"a;$(UNKNOWN)/lib;b", "/vendor/lib", "a;$(UNKNOWN)/lib;b"},
      {"/vendor/lib", "/vendor/lib", ""},
      {"a;/vendor/library", "/vendor/lib", "a;/vendor/library"},
      {"", "/vendor/lib", ""},
  };
  for (const Case& c : cases) {
    std::string list = c.list;
    EXPECT_EQ(RemoveFromPathList(list, c.folder, variables), std::string(c.list) != c.expected) << c.list;
    EXPECT_EQ(list, c.expected) << c.list;
  }
}

}  // namespace
}  // namespace quaystone
