// Files whose size, as the system reports it, is not their length: the
// stamped read must give the content that a read to the end gives, as it
// would for a file that grew or shrank between its size and its read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/error.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

struct MisreportedFile {
  const char* name;
  const char* path;
};
void PrintTo(const MisreportedFile& file, std::ostream* out) { *out << file.name; }

class StampedFileSizeTest : public ::testing::TestWithParam<MisreportedFile> {};

TEST_P(StampedFileSizeTest, ReadsTheContentThatAReadToTheEndGives) {
  const std::string path = GetParam().path;
  std::string expected;
  try {
    expected = ReadFileBytes(path);
  } catch (const Error&) {
    GTEST_SKIP() << path << " cannot be read on this machine";
  }
  const auto read = ReadFileUnlessStamped(path, nullptr);
  ASSERT_TRUE(read && read->bytes);
  ASSERT_NE(read->stamp.size, expected.size()) << path << " reports its true size";
  EXPECT_EQ(*read->bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StampedFileSizeTest,
    ::testing::Values(MisreportedFile{"LongerThanItsSize", "/proc/version"},
                      MisreportedFile{"ShorterThanItsSize", "/sys/devices/system/cpu/online"}),
    [](const ::testing::TestParamInfo<MisreportedFile>& file) { return std::string(file.param.name); });

}  // namespace
}  // namespace quaystone
