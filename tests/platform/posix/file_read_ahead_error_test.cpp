// A read made ahead that failed raises its error at the call for the file,
// not on the thread that made it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/file_read_ahead.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

TEST(FileReadAheadTest, AFileThatCannotBeReadRaisesItsErrorAtTheCallForIt) {
  TempDir dir;
  // A name longer than any file system takes cannot be opened.
  const std::string path = dir / (std::string(300, 'n') + ".dpk");
  FileReadAhead read_ahead({dir / "before.dpk", path}, 1);
  read_ahead.WaitForAll();
  EXPECT_FALSE(ReadFileUnlessStamped(dir / "before.dpk", nullptr));
  try {
    ReadFileUnlessStamped(path, nullptr);
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace quaystone
