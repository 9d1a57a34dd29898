// Opening through the Windows shell.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "platform/shell_open.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

TEST(ShellOpenWin32, AFileThatIsNotThereIsAnErrorNamingIt) {
  TempDir dir;
  const std::string missing = dir / "Bücher/missing.txt";
  try {
    ShellOpen(missing);
    ADD_FAILURE() << "opened " << missing;
  } catch (const Error& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("Cannot open " + missing + ": ")) << error.what();
  }
}

}  // namespace
}  // namespace quaystone
