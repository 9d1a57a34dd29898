/*
 * Feeds small project texts to ParseDprojOptions and checks the unit search path and the defines
 * that come out for one platform. Each table row carries a project, a platform and the two
 * expected lists; all rows share one expander, to which BDS is added as C:\RAD.
 */
#include "installations/dproj_options.h"

#include <gtest/gtest.h>

#include "support/ide_written_dproj.h"

namespace quaystone {
namespace {

using List = std::vector<std::string>;

TEST(DprojOptions, EvaluatesTheGroupsAsMsBuildDoes) {
  VariableExpander variables;
  variables.Add("BDS", "C:\\RAD");
  const struct {
    const char* what;
    std::string xml;
    const char* platform;
    List unit_search_path;
    List defines;
  } cases[] = {
      // The Base group, then the platform's base group, then Release's groups.
      {"Win32, Release",
       testing::IdeWrittenDproj(),
       "Win32",
       {"win32only", "C:\\RAD/source", "..\\common\\"},
       {"RELEASE"}},
      {"Win64, Release",
       testing::IdeWrittenDproj(),
       "Win64",
       {"64 bit", "C:\\RAD/source", "..\\common\\"},
       {"WIN64_BUILD", "RELEASE"}},
      // Without a Release configuration the project's default (Debug) holds.
      {"no Release configuration",
       testing::IdeWrittenDproj(""),
       "Win32",
       {"win32only", "C:\\RAD/source", "..\\common\\"},
       {"DEBUG"}},
      {"a property's own condition",
       "<Project><PropertyGroup><DCC_Define Condition=\"'$(Platform)'=='Win64'\">X</DCC_Define>"
       "<DCC_Define "
       "Condition=\"'$(Platform)'=='win32'\">Y;$(DCC_Define)</DCC_Define></PropertyGroup></Project>",
       "Win32",
       {},
       {"Y"}},
      {"a function counts as false",
       "<Project><PropertyGroup Condition=\"Exists('x.optset')\"><DCC_Define>A</DCC_Define></PropertyGroup>"
       "<PropertyGroup Condition=\"!Exists('x.optset') and "
       "'a'!='b'\"><DCC_Define>B</DCC_Define></PropertyGroup>"
       "</Project>",
       "Win32",
       {},
       {"B"}},
      {"a malformed condition leaves the group out",
       "<Project><PropertyGroup "
       "Condition=\"'$(Base)'!='\"><DCC_Define>A</DCC_Define></PropertyGroup></Project>",
       "Win32",
       {},
       {}},
  };
  // Platform names compare without regard to case, so 'win32' matches Win32. In that row the Win64
  // definition is skipped first, and Y;$(DCC_Define) then refers to a value that was not set,
  // which must leave just Y and no empty entry. In the Exists row the first group is dropped,
  // while !Exists is true and 'a'!='b' holds, so B remains.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DprojOptions options = ParseDprojOptions(c.xml, c.platform, variables, "p.dproj");
    EXPECT_EQ(options.unit_search_path, c.unit_search_path);
    EXPECT_EQ(options.defines, c.defines);
  }
}

}  // namespace
}  // namespace quaystone
