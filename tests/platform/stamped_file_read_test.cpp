// A stamped read takes the file's size from the open file and reads that many
// bytes: the content must come out whole whatever the size, at the edges of a
// read buffer too.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

struct SizeCase {
  std::size_t size;
};
void PrintTo(const SizeCase& size_case, std::ostream* out) { *out << size_case.size << " bytes"; }

class StampedFileReadSizeTest : public ::testing::TestWithParam<SizeCase> {};

std::string PatternOf(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

TEST_P(StampedFileReadSizeTest, ReadsTheWholeContent) {
  TempDir dir;
  const std::string path = dir / "file.dpk";
  const std::string bytes = PatternOf(GetParam().size);
  WriteFile(path, bytes);
  const auto read = ReadFileUnlessStamped(path, nullptr);
  ASSERT_TRUE(read && read->bytes);
  EXPECT_EQ(read->stamp.size, bytes.size());
  EXPECT_EQ(*read->bytes, bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StampedFileReadSizeTest,
                         ::testing::Values(SizeCase{0}, SizeCase{1}, SizeCase{65535}, SizeCase{65536},
                                           SizeCase{65537}, SizeCase{300001}),
                         [](const ::testing::TestParamInfo<SizeCase>& size_case) {
                           return "Bytes" + std::to_string(size_case.param.size);
                         });

}  // namespace
}  // namespace quaystone
