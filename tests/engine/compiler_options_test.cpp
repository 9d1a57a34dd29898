/*
 * Pins the exact switch text that is built for the Delphi compiler from a set of folders and the
 * chosen options. The first test compares whole strings, blanks included, for a Win32 and a Win64
 * folder set under the same options. The second passes the text through the Windows splitting
 * rules and compares the arguments that come out, which shows whether the quoting holds for
 * folders ending in backslashes.
 */
#include "engine/compiler_options.h"

#include <gtest/gtest.h>

#include "platform/windows_command_line.h"

namespace quaystone {
namespace {

// The text without options, which the other expectations extend. The doubled and trailing blanks
// are part of it, as the comparison is character by character.
constexpr const char* kBase =
    " -$D- -$L- -$Y- -Q "
    " -U\"/ide/dcp\" -U\"/dx/Library/Sources\" -R\"/dx/Library/Sources\" "
    " -B -NU\"/dx/Library/RAD Studio 10.2\" -N0\"/dx/Library/RAD Studio 10.2\" "
    "-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE "
    "-NSWinapi;System.Win;Data.Win;Datasnap.Win;Web.Win;Soap.Win;Xml.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;"
    "Vcl.Samples;Vcl.Shell;System;Xml;Data;Datasnap;Web;Soap;IBX;VclTee; ";

// Differs from the Win32 text only in the DCP and library folders; the shared sources folder is
// the same for both platforms.
constexpr const char* kBase64 =
    " -$D- -$L- -$Y- -Q "
    " -U\"/ide/dcp/Win64\" -U\"/dx/Library/Sources\" -R\"/dx/Library/Sources\" "
    " -B -NU\"/dx/Library/RAD Studio 10.2/Win64\" -N0\"/dx/Library/RAD Studio 10.2/Win64\" "
    "-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE "
    "-NSWinapi;System.Win;Data.Win;Datasnap.Win;Web.Win;Soap.Win;Xml.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;"
    "Vcl.Samples;Vcl.Shell;System;Xml;Data;Datasnap;Web;Soap;IBX;VclTee; ";

TEST(CompilerOptions, WholeTextForEachPlatformAndOptionCombination) {
  const CompilerFolders win32{"/ide/dcp", "/dx/Library/Sources", "/dx/Library/RAD Studio 10.2"};
  const CompilerFolders win64{"/ide/dcp/Win64", "/dx/Library/Sources", "/dx/Library/RAD Studio 10.2/Win64"};
  const std::string look = " -DUSENATIVELOOKANDFEELASDEFAULT ";
  const std::string cpp32 = " -JL -NB\"/ide/dcp\" -NH\"/dx/Library/RAD Studio 10.2\" -NO\"/ide/dcp\" ";
  const std::string cpp64 =
      " -JL -NB\"/ide/dcp/Win64\" -NH\"/dx/Library/RAD Studio 10.2/Win64\" -NO\"/ide/dcp/Win64\" ";
  struct Case {
    TDxInstallOptions options;
    std::string win32;
    std::string win64;
  };
  // The browsing-path and Win64 options leave the text alone.
  const Case cases[] = {
      {{}, kBase, kBase64},
      {{dxioAddBrowsingPath, dxioCompileWin64Library}, kBase, kBase64},
      {{dxioNativeLookAndFeel}, kBase + look, kBase64 + look},
      {{dxioInstallToCppBuilder}, kBase + cpp32, kBase64 + cpp64},
      {{dxioNativeLookAndFeel, dxioInstallToCppBuilder}, kBase + look + cpp32, kBase64 + look + cpp64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildCompilerOptions(win32, c.options), c.win32);
    EXPECT_EQ(BuildCompilerOptions(win64, c.options), c.win64);
  }
  // Two blanks where a piece ending in a blank meets one beginning with one.
  EXPECT_NE(BuildCompilerOptions(win32, {}).find("-Q  -U"), std::string::npos);
  EXPECT_NE(BuildCompilerOptions(win32, {dxioNativeLookAndFeel}).find("VclTee;  -D"), std::string::npos);
}

// Folders as a Windows IDE often keeps them, with a trailing backslash: each
// must come back from the Windows splitting rules as its own argument, and
// the switch after it too.
TEST(CompilerOptions, FoldersEndingInABackslashKeepTheirArgumentsApart) {
  // The second folder ends in two backslashes. Before a closing quote the splitting rules halve
  // backslashes, and an odd count makes the quote literal, so one must be written as two and two
  // as four to come back unchanged.
  const CompilerFolders folders{R"(C:\Users\Public\Dcp\)", R"(E:\DX\Library\Sources\\)",
                                R"(E:\DX\Library\RAD Studio 10.2\)"};
  const std::string text = BuildCompilerOptions(folders, {dxioNativeLookAndFeel, dxioInstallToCppBuilder});
  // The first argument is the program name, so one is put in front; the text itself begins with
  // the blank that parts them.
  const std::vector<std::string> arguments = SplitWindowsCommandLine("dcc32.exe" + text);
  // The quotes are gone after splitting, while the folders keep their trailing backslashes exactly
  // as given.
  const std::vector<std::string> expected = {
      "dcc32.exe",
      "-$D-",
      "-$L-",
      "-$Y-",
      "-Q",
      "-U" + folders.dcp_output,
      "-U" + folders.shared_sources,
      "-R" + folders.shared_sources,
      "-B",
      "-NU" + folders.library,
      "-N0" + folders.library,
      "-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE",
      "-NSWinapi;System.Win;Data.Win;Datasnap.Win;Web.Win;Soap.Win;Xml.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;"
      "Vcl.Samples;Vcl.Shell;System;Xml;Data;Datasnap;Web;Soap;IBX;VclTee;",
      "-DUSENATIVELOOKANDFEELASDEFAULT",
      "-JL",
      "-NB" + folders.dcp_output,
      "-NH" + folders.library,
      "-NO" + folders.dcp_output,
  };
  EXPECT_EQ(arguments, expected) << text;
}

}  // namespace
}  // namespace quaystone
