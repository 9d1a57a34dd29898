// Option-file texts that broke the edit's round trip (read, add a folder to a
// path list, write, read again) when the option-file fuzz target's property
// was tried on them; each stands here so that the fault cannot come back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "installations/env_options.h"

namespace quaystone {
namespace {

struct PathListCase {
  const char* name;
  const char* content;  // of <DelphiLibraryPath>
  const char* value;    // what the IDE reads from it
};
void PrintTo(const PathListCase& path_list, std::ostream* out) { *out << path_list.name; }

class PathListRoundTrip : public ::testing::TestWithParam<PathListCase> {};

TEST_P(PathListRoundTrip, AddedFolderReadsBackWithTheWholeOldList) {
  EnvOptionsText options(std::string("<Project>\n  <PropertyGroup>\n    <DelphiLibraryPath>") +
                             GetParam().content + "</DelphiLibraryPath>\n  </PropertyGroup>\n</Project>\n",
                         "EnvOptions.proj");
  ASSERT_EQ(options.Property("DelphiLibraryPath", "Win32"), GetParam().value);

  const std::string changed = std::string(GetParam().value) + ";C:\\Vendor\\Lib";
  options.SetProperty("DelphiLibraryPath", "Win32", changed, NewOptionPlace::FirstUnconditionalGroup);
  const EnvOptionsText again(options.Text(), "EnvOptions.proj");
  EXPECT_EQ(again.Property("DelphiLibraryPath", "Win32"), changed) << options.Text();
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, PathListRoundTrip,
                         ::testing::Values(
                             // Written back bare, a carriage return was read again as a line feed.
                             PathListCase{"CarriageReturnReference", "a&#13;b", "a\rb"},
                             // Only the text before the first CDATA section or comment was read, and
                             // the edit then dropped the rest of the list.
                             PathListCase{"CdataSection", "a;<![CDATA[b]]>;c", "a;b;c"},
                             PathListCase{"Comment", "a;<!-- old -->b", "a;b"}),
                         [](const ::testing::TestParamInfo<PathListCase>& test_case) {
                           return test_case.param.name;
                         });

}  // namespace
}  // namespace quaystone
