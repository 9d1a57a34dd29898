// Inputs that fuzzing found to break a property of the registry file; each
// stands here so that the fault cannot come back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_file.h"

namespace quaystone {
namespace {

constexpr auto kUser = RegistryHive::CurrentUser;

struct RoundTripCase {
  const char* name;
  std::string_view bytes;
};
void PrintTo(const RoundTripCase& round_trip, std::ostream* out) { *out << round_trip.name; }

// A file that parses serialises to bytes that parse to the same file.
class RegistryFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RegistryFileRoundTrip, SerialisedFileReadsTheSame) {
  const RegistryFile file = RegistryFile::Parse(GetParam().bytes, "found.reg");
  const std::string once = file.Serialize();
  const RegistryFile again = RegistryFile::Parse(once, "again.reg");
  EXPECT_EQ(again.Serialize(), once);
  EXPECT_EQ(again.ValueNames(kUser, "S"), file.ValueNames(kUser, "S"));
}

INSTANTIATE_TEST_SUITE_P(
    FoundByFuzzing, RegistryFileRoundTrip,
    ::testing::Values(
        // A byte that is no UTF-8 in a comment of a file with a UTF-8 mark: the
        // serialised file (without mark) was read as Windows-1252 the next time.
        RoundTripCase{"InvalidUtf8UnderMark", "\xEF\xBB\xBFREGEDIT4\n;\x87"},
        RoundTripCase{"InvalidUtf8InValueUnderMark",
                      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\S]\r\n"
                      "\"a\"=\"Caf\xC3\xA9\"\r\n\"b\"=\"x\xC3\"\r\n"},
        // A value named twice, in two spellings: the name kept was the first
        // spelling, the line kept the last, so the name changed once written.
        RoundTripCase{"ValueNamedTwiceInTwoSpellings",
                      "Windows Registry Editor Version 5.00\r[HKEY_CURRENT_USER\\S]\r\"C:\\\\VenDor\"=\"\"\r"
                      "\"C:\\\\Vendor\"=\"1\""},
        RoundTripCase{"UnreadValueNamedTwiceInTwoSpellings",
                      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"bin\"=hex:01\r\n"
                      "\"BIN\"=hex:02,03\r\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(RegistryFileFoundByFuzzing, StrayByteUnderUtf8MarkLeavesOtherValuesIntact) {
  // One stray byte once turned every other non-ASCII value into mojibake after
  // the first change was written.
  RegistryFile file = RegistryFile::Parse(
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\S]\r\n"
      "\"a\"=\"Caf\xC3\xA9\"\r\n\"b\"=\"x\x87y\"\r\n",
      "stray.reg");
  file.WriteValue(kUser, "S", "c", {RegistryValueType::String, "new", 0});
  const RegistryFile written = RegistryFile::Parse(file.Serialize(), "stray.reg");
  EXPECT_EQ(written.ReadValue(kUser, "S", "a")->text, "Caf\xC3\xA9");
  EXPECT_EQ(written.ReadValue(kUser, "S", "b")->text, "x\xEF\xBF\xBDy");
  EXPECT_EQ(written.ReadValue(kUser, "S", "c")->text, "new");
}

}  // namespace
}  // namespace quaystone
