/*
 * Checks where WriteValueBefore puts a value, by parsing a key with the values A, B and C for each
 * case, writing one value and comparing the order of the names. A second key after it shows that
 * the section's closing blank line stays in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_file.h"

namespace quaystone {
namespace {

using Strings = std::vector<std::string>;

constexpr auto kUser = RegistryHive::CurrentUser;
constexpr const char* kKey = "Software\\Q";

RegistryValue Text(std::string text) { return {RegistryValueType::String, std::move(text), 0}; }

// A value put back by a restore stands where it stood: before the value that
// followed it, or last.
TEST(RegistryFileOrder, AValuePutBackStandsBeforeTheValueThatFollowedIt) {
  struct Case {
    const char* what;
    const char* name;
    const char* next_name;
    Strings expected;
  };
  const Case cases[] = {
      {"a new value, before another", "N", "B", {"A", "N", "B", "C"}},
      {"a moved value, to the front", "C", "A", {"C", "A", "B"}},
      {"a moved value, further back", "A", "C", {"B", "A", "C"}},
      {"a value that was last", "A", "", {"B", "C", "A"}},
      {"already in its place", "B", "C", {"A", "B", "C"}},
      {"its follower is gone: it stays", "B", "Gone", {"A", "B", "C"}},
      {"its follower is gone: a new one goes last", "N", "Gone", {"A", "B", "C", "N"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryFile file = RegistryFile::Parse(
        "Windows Registry Editor Version "
        "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Q]\r\n\"A\"=\"1\"\r\n\"B\"=\"2\"\r\n"
        "\"C\"=\"3\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\R]\r\n\"Z\"=\"9\"\r\n",
        "order.reg");
    // An empty next_name means that nothing followed, so the value goes last. For A before C, the
    // name leaves its first place and lands between B and C; the follower "Gone" is not in the
    // key, so B stays where it is and the new N goes last.
    file.WriteValueBefore(kUser, kKey, c.name, Text("x"), c.next_name);
    EXPECT_EQ(file.ValueNames(kUser, kKey), c.expected);
    // The blank line that ends the section stays at its end.
    const std::string text = file.Serialize();
    EXPECT_NE(text.find("\r\n\r\n[HKEY_CURRENT_USER\\Software\\R]"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quaystone
