/*
 * Checks how IniFile turns text into sections and values. Most tests parse a string directly,
 * while the last two go through Load to cover decoding and unreadable files. Lookups pass a
 * default that differs from the expected value wherever a found key must be told from a missing
 * one.
 */
#include "util/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(IniFileTest, ReadsSectionsInFileOrderAndKeysWithoutRegardToCase) {
  // The text mixes CR LF, LF and a lone CR as line ends, and its last line has none. Each must end
  // a line for the sections below to come out right.
  const IniFile ini = IniFile::Parse(
      "; comment = not a key\r\n"
      "key = before any section\r\n"
      "[Zeta]\r\n"
      "  Name  =  spaced value  \r\n"
      "\tTabbed\t=\tx\r\n"
      "  ; indented comment\r\n"
      "no equals sign\r\n"
      "[  Alpha  ]\n"
      "Empty =\n"
      "Expr = a=b\n"
      "[unclosed\n"
      "Lost = yes\n"
      "[Mid]\r"
      "K=v");
  // Blanks inside the brackets belong to the name, which is why the lookup of "Alpha" without them
  // falls back to the default further down.
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Zeta", "  Alpha  ", "Mid"}));
  EXPECT_EQ(ini.ReadString("zeta", "NAME", "?"), "spaced value");
  EXPECT_EQ(ini.ReadString("Zeta", "tabbed", "?"), "x");
  EXPECT_EQ(ini.ReadString("Zeta", "; comment", "?"), "?");
  // A key with nothing after the equals sign exists, so it gives an empty string and not the
  // default.
  EXPECT_EQ(ini.ReadString("  alpha  ", "Empty", "?"), "");
  // Only the first equals sign separates key from value.
  EXPECT_EQ(ini.ReadString("  Alpha  ", "Expr", "?"), "a=b");
  EXPECT_EQ(ini.ReadString("Alpha", "Expr", "?"), "?");
  // A section header that is never closed leaves its keys in the section before.
  EXPECT_EQ(ini.ReadString("  Alpha  ", "Lost", "?"), "yes");
  EXPECT_EQ(ini.ReadString("Mid", "K", "?"), "v");
  EXPECT_EQ(ini.ReadString("Missing", "K", "default"), "default");
}

// Within a section the first of two equal keys wins as well: x=1 stands before X=5, so both
// spellings read 1. The keys y and z of the later parts are not found under A.
TEST(IniFileTest, RepeatedSectionIsListedEachTimeAndReadsItsFirstPartOnly) {
  const IniFile ini = IniFile::Parse("[A]\nx=1\nX=5\n[B]\nz=6\n[a]\nx=2\ny=3\n[A]\nX=4\nz=7\n");
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B", "a", "A"}));
  const struct {
    const char* section;
    const char* key;
    const char* read;
  } cases[] = {{"A", "x", "1"}, {"a", "X", "1"}, {"A", "y", "?"}, {"A", "z", "?"}, {"B", "z", "6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.read);
  }
}

// One outer pair is removed if the first and last characters are the same quote. Thus "a", "b"
// loses only its outermost two, while a single quote character or a mixed pair stays as it is.
TEST(IniFileTest, ValueInMatchingQuotesLosesThem) {
  const struct {
    const char* value;
    const char* read;
  } cases[] = {{"\"a b\"", "a b"},    {"'a b'", "a b"}, {"\"\"", ""},
               {"\"", "\""},          {"\"a'", "\"a'"}, {"\"a\", \"b\"", "a\", \"b"},
               {"x \"y\"", "x \"y\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const IniFile ini = IniFile::Parse(std::string("[S]\nK = ") + c.value + "\n");
    EXPECT_EQ(ini.ReadString("S", "K", "?"), c.read);
  }
}

TEST(IniFileTest, LongValuesAreReadInFull) {
  // The lengths lie on both sides of 2047 and beyond 65535, so a fixed buffer or a 16-bit length
  // would show as a shortened value.
  for (std::size_t length : {2046u, 2047u, 2048u, 70000u}) {
    const std::string value(length, 'v');
    const IniFile ini = IniFile::Parse("[S]\nK=" + value + "\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), value) << length;
  }
}

// Hexadecimal values may fill all 32 bits, so 0xFFFFFFFF reads as -1, while the decimal 2147483648
// is out of range and gives the default.
TEST(IniFileTest, ReadsIntegersAsThePascalRunTimeDoes) {
  const struct {
    const char* value;
    int read;
  } cases[] = {
      {"1", 1},          {"-1", -1},         {"0x1F", 31},      {"0XfF", 255}, {"$10", 16},
      {"0", 0},          {"yes", 7},         {"", 7},           {"1 2", 7},    {"2147483647", 2147483647},
      {"2147483648", 7}, {"0xFFFFFFFF", -1}, {"0x100000000", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const IniFile ini = IniFile::Parse(std::string("[S]\nK=") + c.value + "\n");
    // No valid case has the value 7, so reading 7 means that the text was rejected.
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), c.read);
  }
}

TEST(IniFileTest, LoadDecodesUtf8AndWindows1252) {
  TempDir dir;
  // The first file starts with a byte order mark, which must not count as part of the section
  // line. The second holds é as the single byte E9, which has to come out as the UTF-8 pair C3 A9.
  WriteFile(dir / "utf8.ini", "\xEF\xBB\xBF[Caf\xC3\xA9]\r\nK=\xC3\xA9\r\n");
  WriteFile(dir / "ansi.ini", "[Caf\xE9]\r\nK=\xE9\r\n");
  for (const char* name : {"utf8.ini", "ansi.ini"}) {
    SCOPED_TRACE(name);
    const IniFile ini = IniFile::Load(dir / name);
    EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"Caf\xC3\xA9"});
    EXPECT_EQ(ini.ReadString("Caf\xC3\xA9", "K", ""), "\xC3\xA9");
  }
}

TEST(IniFileTest, FileThatCannotBeReadHasNoSections) {
  TempDir dir;
  // Writing a file below folder.ini makes that name a folder, so it exists but cannot be read as a
  // file. Like a missing file, it gives no sections and no exception.
  WriteFile(dir / "folder.ini/inside", "[A]\n");
  EXPECT_TRUE(IniFile::Load(dir / "missing.ini").SectionNames().empty());
  EXPECT_TRUE(IniFile::Load(dir / "folder.ini").SectionNames().empty());
}

}  // namespace
}  // namespace quaystone
