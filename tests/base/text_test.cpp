#include "base/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unordered_map>

#include "base/encoding.h"

namespace quaystone {
namespace {

TEST(Text, CaseRulesAndTrimming) {
  EXPECT_TRUE(SameText("dxCoreRS25.BPL", "DXCORErs25.bpl"));
  EXPECT_FALSE(SameText("dxCore", "dxCore "));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_LT(CompareText("ab", "ABC"), 0);
  EXPECT_EQ(FindText("C:\\Users\\Bin\\x", "\\bin\\"), 8u);
  EXPECT_EQ(Trim(std::string("\t\x01 ab c \r\n\0", 11)), "ab c");
  EXPECT_EQ(ReplaceFirst("a;b;c", ";", ""), "ab;c");
  EXPECT_EQ(ReplaceFirst("abc", "x", "y"), "abc");
}

// A map keyed by package names finds a name in any case, and only that name.
TEST(Text, TextHashAndSameTextEqualKeyAMapWithoutRegardToCase) {
  std::unordered_map<std::string, int, TextHash, SameTextEqual> owners{{"dxCoreRS25", 1},
                                                                       {"cxLibraryRS25", 2}};
  EXPECT_EQ(TextHash()("dxCoreRS25"), TextHash()("DXCORErs25"));
  ASSERT_NE(owners.find(std::string_view("DXCORERS25")), owners.end());
  EXPECT_EQ(owners.find(std::string_view("dxcorers25"))->second, 1);
  EXPECT_EQ(owners.find(std::string_view("dxCoreRS2")), owners.end());
  EXPECT_EQ(owners.find(std::string_view("dxCoreRS25 ")), owners.end());
  EXPECT_FALSE(owners.emplace("CXLIBRARYRS25", 3).second);
}

TEST(Text, ParseIntegerTakesPascalForms) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"1", 1},
      {"-1", -1},
      {"+7", 7},
      {"0x1", 1},
      {"0X1f", 31},
      {"$FF", 255},
      {"20160104", 20160104},
      {"0", 0},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseInteger(text), expected);
  }
}

TEST(Text, SplitLinesOnEveryLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(Encoding, MarksSelectTheEncoding) {
  EXPECT_EQ(DecodeText("\xEF\xBB\xBFpackage \xC3\xA4;", UnmarkedText::Windows1252), "package \xC3\xA4;");
  EXPECT_EQ(DecodeText(std::string("\xFF\xFEp\0\xE4\0", 6), UnmarkedText::Windows1252), "p\xC3\xA4");
  // Without a mark: Windows-1252, where 0x80 is the euro sign.
  EXPECT_EQ(DecodeText("\xE4\x80", UnmarkedText::Windows1252), "\xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(DecodeText("\xC3\xA4", UnmarkedText::Utf8ElseWindows1252), "\xC3\xA4");
  EXPECT_EQ(DecodeText("\xE4", UnmarkedText::Utf8ElseWindows1252), "\xC3\xA4");
}

TEST(Encoding, UnmarkedTextReadsOnlyTheBytesOutsideUtf8AsWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      // A stray byte beside UTF-8 letters changes only itself.
      {"J\xC3\xBCrgen \xE5\x90\x8D Caf\xE9", "J\xC3\xBCrgen \xE5\x90\x8D Caf\xC3\xA9"},
      // A lead byte whose sequence is cut short, by the end or by a line end.
      {"\xC3", "\xC3\x83"},
      {"\xE5\x90\n\xC3\xA4", "\xC3\xA5\xC2\x90\n\xC3\xA4"},
      // A continuation byte alone, and Windows-1252's euro sign.
      {"\xA9\x80", "\xC2\xA9\xE2\x82\xAC"},
      // An overlong form and a surrogate are no UTF-8.
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(DecodeText(bytes, UnmarkedText::Utf8ElseWindows1252), text);
  }
}

TEST(Encoding, Utf16RoundTripKeepsAstralCharacters) {
  const std::string text = "RAD \xC3\xA4 \xF0\x9F\x98\x80";
  EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le(text)), text);
  // An unpaired surrogate and an odd trailing byte become replacement characters.
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x00\xD8"
                                      "a",
                                      3)),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quaystone
