#include "platform/processes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text.h"
#include "platform/known_folders.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

TEST(ProcessesTest, ListsThisTestProgram) {
  const std::string folder = IncludeTrailingPathDelimiter(GetKnownFolder(KnownFolder::Executable));
  const std::vector<std::string> paths = RunningExecutablePaths();
  EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                          [&](const std::string& path) {
                            return ExtractFilePath(path) == folder &&
                                   FindText(ExtractFileName(path), "platform_tests") == 0;
                          }))
      << "no platform_tests in " << folder << " among " << paths.size() << " processes";
}

}  // namespace
}  // namespace quaystone
