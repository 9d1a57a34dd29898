/*
 * Checks what TDxPackage learns from a package's path and from scanning its source. Most tests
 * write a small source into a fresh temporary folder, build a package on it and compare the
 * results with a table row. Header directives give description and usage, while the requires and
 * contains clauses give names, with comments skipped and conditional branches resolved by the
 * compiler symbols passed in. A missing file gives defaults, but one that exists and cannot be
 * read raises an Error. Two tests skip themselves where the machine lacks the real sources or
 * ignores file permissions.
 */
#include "catalogue/dx_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/error.h"
#include "platform/paths.h"
#include "support/shared_fixtures.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;
using Names = std::vector<std::string>;

// What the scan of a package source gives.
struct PackageInfo {
  std::string description;
  TDxPackageUsage usage = dxpuDesigntimeAndRuntime;
  Names required_packages;
  // Compares all three members, so the required packages must also match in order and in capitals.
  friend bool operator==(const PackageInfo&, const PackageInfo&) = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// PackageInfo; a failed comparison then shows readable fields.
void PrintTo(const PackageInfo& info, std::ostream* out) {
  *out << "description \"" << info.description << "\", usage " << info.usage << ", requires";
  for (const std::string& name : info.required_packages) *out << " \"" << name << "\"";
}

PackageInfo InfoOf(const TDxPackage& package) {
  return {package.Description(), package.Usage(), package.Requires()};
}

// A package source in the layout that the IDE writes; lines joined with CR LF.
std::string IdeLayout(const std::string& header_lines) {
  // header_lines land ahead of the requires clause, where directives are still read, and must
  // bring their own line ends. The contains clause follows so that its units would show up if the
  // scan of the required names ran past the semicolon.
  return "package dxCoreRS24;\r\n"
         "\r\n"
         "{$R *.res}\r\n"
         "{$ALIGN 8}\r\n" +
         header_lines +
         "{$IMPLICITBUILD ON}\r\n"
         "\r\n"
         "requires\r\n"
         "  rtl,\r\n"
         "  vcl,\r\n"
         "  dxCoreRS24;\r\n"
         "\r\n"
         "contains\r\n"
         "  dxCoreReg in 'dxCoreReg.pas',\r\n"
         "  dxCoreEditors in 'dxCoreEditors.pas';\r\n"
         "\r\n"
         "end.\r\n";
}

TEST(DxPackageTest, CategoryFollowsTheFirstLibraryNamedInThePackageName) {
  // The place in the name does not decide when two libraries occur: xBDExIBX gives dxpcIBX
  // although BDE stands first, so IBX ranks ahead of BDE, as TeeChart does in dxTeeChartBDE.
  // Capitals count: cxIbxAdapters stays dxpcNormal.
  const struct {
    const char* name;
    TDxPackageCategory category;
  } cases[] = {{"cxIBXAdapters", dxpcIBX},
               {"dxPSDBTeeChart", dxpcTeeChart},
               {"dcldxFireDACServerMode", dxpcFireDAC},
               {"cxBDEAdapters", dxpcBDE},
               {"dxDBXServerMode", dxpcNormal},
               {"xBDExIBX", dxpcIBX},
               {"cxIbxAdapters", dxpcNormal},
               {"dxTeeChartBDE", dxpcTeeChart}};
  for (const auto& c : cases) {
    // No file is written for this path, so the category has to come from the name alone.
    TDxPackage package(std::string("/nowhere/") + c.name + "RS24.dpk");
    EXPECT_EQ(package.Category(), c.category) << c.name;
  }
}

TEST(DxPackageTest, MissingFileGivesDefaultsWithoutError) {
  TempDir dir;
  // Writing a file below it makes Folder.dpk a folder, which must count as a missing package and
  // not as a source to read.
  WriteFile(dir / "Folder.dpk/inside", "requires\r\n  rtl;\r\n");
  for (const std::string& path : {dir / "dxCore.RS24.dpk", dir / "Folder.dpk"}) {
    SCOPED_TRACE(path);
    const TDxPackage package(path);
    EXPECT_EQ(package.FullFileName(), path);
    EXPECT_FALSE(package.Exists());
    EXPECT_TRUE(package.Required());
    EXPECT_EQ(package.Description(), "");
    EXPECT_EQ(package.Usage(), dxpuDesigntimeAndRuntime);
    EXPECT_TRUE(package.Requires().empty());
    EXPECT_TRUE(package.DependentComponents().empty());
  }
  // Only the last extension is cut off, so the dot inside dxCore.RS24 stays part of the name.
  EXPECT_EQ(TDxPackage(dir / "dxCore.RS24.dpk").Name(), "dxCore.RS24");
  EXPECT_EQ(TDxPackage(dir / "Folder.dpk").Name(), "Folder");
}

// UTF-16LE bytes with each pair swapped.
std::string BigEndian(std::string utf16le) {
  // The bound i + 1 keeps the swap inside the text: an empty string is left alone, and so is the
  // last byte of an odd length.
  for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) std::swap(utf16le[i], utf16le[i + 1]);
  return utf16le;
}

TEST(DxPackageTest, ReadsDescriptionUsageAndRequiresInEveryEncoding) {
  const std::string crlf_source = IdeLayout("{$DESCRIPTION 'ExpressCore Library'}\r\n{$DESIGNONLY}\r\n");
  std::string lf_source = crlf_source;
  std::erase(lf_source, '\r');
  const Names core_requires{"rtl", "vcl", "dxCoreRS24"};
  // The euro sign sets the encodings apart: Windows-1252 has it as the single byte 0x80, UTF-8 as
  // three bytes. In the unmarked case below, 0xE8 followed by a plain letter is not valid UTF-8
  // either, so the bytes must be read as Windows-1252.
  const std::string accented =
      IdeLayout("{$DESCRIPTION 'Biblioth\xC3\xA8que \xE2\x82\xAC'}\r\n{$RUNONLY}\r\n");
  const struct {
    const char* what;
    std::string bytes;
    PackageInfo expected;
  } cases[] = {
      {"CR LF, no mark", crlf_source, {"ExpressCore Library", dxpuDesigntimeOnly, core_requires}},
      {"LF only", lf_source, {"ExpressCore Library", dxpuDesigntimeOnly, core_requires}},
      {"UTF-8 mark",
       "\xEF\xBB\xBF" + accented,
       {"Biblioth\xC3\xA8que \xE2\x82\xAC", dxpuRuntimeOnly, core_requires}},
      {"UTF-16LE mark",
       "\xFF\xFE" + Utf8ToUtf16Le(accented),
       {"Biblioth\xC3\xA8que \xE2\x82\xAC", dxpuRuntimeOnly, core_requires}},
      {"UTF-16BE mark",
       "\xFE\xFF" + BigEndian(Utf8ToUtf16Le(accented)),
       {"Biblioth\xC3\xA8que \xE2\x82\xAC", dxpuRuntimeOnly, core_requires}},
      {"Windows-1252",
       IdeLayout("{$DESCRIPTION 'Biblioth\xE8que \x80'}\r\n{$RUNONLY}\r\n"),
       {"Biblioth\xC3\xA8que \xE2\x82\xAC", dxpuRuntimeOnly, core_requires}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / "ExpressCore Library/Packages/dxCoreRS24.dpk";
    WriteFile(path, c.bytes);
    const TDxPackage package(path);
    EXPECT_TRUE(package.Exists());
    EXPECT_EQ(package.Name(), "dxCoreRS24");
    EXPECT_EQ(InfoOf(package), c.expected);
  }
}

TEST(DxPackageTest, ScanFollowsTheLinesAsTheIdeWritesThem) {
  // The description is cut out by position: the first 15 characters of the line and the last 2 go.
  // {$DESCRIPTION 'x'} has 18 characters, which leaves x; with 17 nothing is left. Two blanks of
  // indentation shift the cut, so a blank and the opening quote stay in front of the text. In the
  // line that also holds {$RUNONLY}, the cut takes only the Y and the brace from the end.
  const struct {
    const char* what;
    const char* source;
    PackageInfo expected;
  } cases[] = {
      {"indented description keeps what precedes the text",
       "  {$DESCRIPTION 'Core Library'}\r\n",
       {" 'Core Library", dxpuDesigntimeAndRuntime, {}}},
      {"description of 17 characters or fewer is empty",
       "{$DESCRIPTION 'x'\r\n",
       {"", dxpuDesigntimeAndRuntime, {}}},
      {"description of 18 characters", "{$DESCRIPTION 'x'}\r\n", {"x", dxpuDesigntimeAndRuntime, {}}},
      {"characters are counted, not bytes",
       "\xEF\xBB\xBF\xC3\xA9{$DESCRIPTION 'ab'}\xC3\xA9\r\n",
       {"'ab'", dxpuDesigntimeAndRuntime, {}}},
      {"later directive wins",
       "{$DESIGNONLY}\r\n{$RUNONLY}\r\n{$DESCRIPTION 'a'}\r\n{$DESCRIPTION 'b'}\r\n",
       {"b", dxpuRuntimeOnly, {}}},
      {"a description line is not also a usage line",
       "{$DESCRIPTION 'a'} {$RUNONLY}\r\n",
       {"a'} {$RUNONL", dxpuDesigntimeAndRuntime, {}}},
      {"directives are case-sensitive",
       "{$designonly}\r\n{$Description 'a'}\r\n",
       {"", dxpuDesigntimeAndRuntime, {}}},
      {"directives after the requires line are not read",
       "requires\r\n  rtl;\r\n{$RUNONLY}\r\n",
       {"", dxpuDesigntimeAndRuntime, {"rtl"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "p.dpk", c.source);
    EXPECT_EQ(InfoOf(TDxPackage(dir / "p.dpk")), c.expected);
  }
}

// The symbols of RAD Studio 10.2's Win32 compiler.
CompilerSymbols Win32Of102() {
  // In the cases below, 32.0 fails CompilerVersion >= 35.0 and passes RTLVersion > 30. WIN64 is
  // not among the names, so its branches are inactive.
  return {{"VER320", "MSWINDOWS", "WIN32", "CPUX86", "CPU32BITS", "CONDITIONALEXPRESSIONS", "UNICODE"}, 32.0};
}

TEST(DxPackageTest, RequiresAsTheCompilerReadsThem) {
  // Commas inside an inactive branch vanish with it: MSWINDOWS is defined, so the IFNDEF case
  // loses ", fmx" and still reads rtl and qsBaseRS25. In the nested case WIN32 holds and NOPE does
  // not, which leaves b from the inner else. An expression with an unknown name picks the else
  // branch instead of raising an error. A clause cut off by the end of the file keeps the names
  // read so far, and its trailing comma adds no empty one.
  const struct {
    const char* what;
    const char* clause;
    Names expected;
  } cases[] = {
      {"one entry a line", "requires\r\n  rtl,\r\n  vcl,\r\n  dxCoreRS25;\r\n", {"rtl", "vcl", "dxCoreRS25"}},
      {"on one line", "requires rtl, vcl;\r\n", {"rtl", "vcl"}},
      {"other capitals", "Requires\r\n  rtl;\r\n", {"rtl"}},
      {"dotted names", "requires\r\n  Vcl.Imaging,\r\n  rtl;\r\n", {"Vcl.Imaging", "rtl"}},
      {"blank lines and a semicolon of its own",
       "requires\r\n  rtl,\r\n\r\n  vcl\r\n  ;\r\ncontains\r\n  a;\r\n",
       {"rtl", "vcl"}},
      {"line comment after an entry", "requires\r\n  rtl, // runtime\r\n  vcl;\r\n", {"rtl", "vcl"}},
      {"entries commented out",
       "requires\r\n  rtl,\r\n  { dxOld, }\r\n  (* dxGone, *)\r\n  // dxLine,\r\n  vcl;\r\n",
       {"rtl", "vcl"}},
      {"inactive branch",
       "requires\r\n  rtl\r\n  {$IFNDEF MSWINDOWS}\r\n  , fmx\r\n  {$ENDIF}\r\n  , qsBaseRS25;\r\n",
       {"rtl", "qsBaseRS25"}},
      {"active branch",
       "requires\r\n  rtl\r\n  {$IFDEF VER320}\r\n  , qsBaseRS25\r\n  {$ENDIF}\r\n  ;\r\n",
       {"rtl", "qsBaseRS25"}},
      {"else branch",
       "requires\r\n  rtl,\r\n{$IF CompilerVersion >= 35.0}\r\n  qsNew\r\n{$ELSE}\r\n  qsOld\r\n{$IFEND}\r\n "
       " ;\r\n",
       {"rtl", "qsOld"}},
      {"elseif branch",
       "requires\r\n  {$IF Defined(WIN64)} a {$ELSEIF Defined(CPUX86) and (RTLVersion > 30)} b {$ELSE} c "
       "{$ENDIF};\r\n",
       {"b"}},
      {"an expression that cannot be evaluated counts as false",
       "requires\r\n  rtl{$IF Declared(TFoo) or UnknownName}, qsFoo{$ELSE}, qsBar{$IFEND};\r\n",
       {"rtl", "qsBar"}},
      {"a DEFINE before the clause",
       "{$DEFINE QS_EXTRA}\r\nrequires\r\n  rtl{$IFDEF QS_EXTRA}, qsExtra{$ENDIF};\r\n",
       {"rtl", "qsExtra"}},
      {"nested branches",
       "requires\r\n  rtl{$IFDEF WIN32}{$IFDEF NOPE}, a{$ELSE}, b{$ENDIF}{$ELSE}, c{$ENDIF};\r\n",
       {"rtl", "b"}},
      {"the word inside a comment or string is not the clause",
       "{ requires x; }\r\nconst S = 'requires y;';\r\nrequires\r\n  rtl;\r\n",
       {"rtl"}},
      {"cut off by the end of the file", "requires\r\n  rtl,\r\n  vcl,", {"rtl", "vcl"}},
      {"no clause", "contains\r\n  a;\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The heading gives each source something ahead of the clause, so the scan has to find the
    // clause and cannot rely on it standing first.
    WriteFile(dir / "p.dpk", std::string("package p;\r\n\r\n") + c.clause);
    EXPECT_EQ(TDxPackage(dir / "p.dpk", Win32Of102()).Requires(), c.expected);
  }
}

// The symbols come from a project file beside the source; they are found out
// only for a source whose reading they can change.
TEST(DxPackageTest, SymbolsAreAskedForOnlyWhereABranchDependsOnThem) {
  // Each expected list also shows whether the symbols were used. With QS_EXTRA defined, the IFDEF
  // adds qsExtra and the IFNDEF drops qsPlain. In the last case QS_EXTRA acts only indirectly: it
  // lets the source define QS_MORE, which then admits qsMore.
  const struct {
    const char* what;
    const char* clause;
    bool asked;
    Names expected;
  } cases[] = {
      {"no conditional directive", "{$RUNONLY}\r\nrequires\r\n  rtl,\r\n  vcl;\r\n", false, {"rtl", "vcl"}},
      {"an IFDEF", "requires\r\n  rtl{$IFDEF QS_EXTRA}, qsExtra{$ENDIF};\r\n", true, {"rtl", "qsExtra"}},
      {"in lower case", "requires\r\n  rtl{$ifdef QS_EXTRA}, qsExtra{$endif};\r\n", true, {"rtl", "qsExtra"}},
      {"in the other comment form",
       "requires\r\n  rtl(*$IfNDef QS_EXTRA*), qsPlain(*$EndIf*);\r\n",
       true,
       {"rtl"}},
      {"an IF expression",
       "requires\r\n  rtl{$IF Defined(QS_EXTRA)}, qsExtra{$IFEND};\r\n",
       true,
       {"rtl", "qsExtra"}},
      {"before the clause",
       "{$IFDEF QS_EXTRA}{$DEFINE QS_MORE}{$ENDIF}\r\nrequires\r\n  rtl{$IFDEF QS_MORE}, qsMore{$ENDIF};\r\n",
       true,
       {"rtl", "qsMore"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "p.dpk", std::string("package p;\r\n\r\n") + c.clause + "\r\nend.\r\n");
    // Declared ahead of the package, since the function passed to it writes here by reference.
    bool asked = false;
    const TDxPackage package(dir / "p.dpk", "p", true,
                             TDxPackage::SymbolsOfSource([&asked](const std::string&) {
                               asked = true;
                               auto symbols = std::make_shared<CompilerSymbols>();
                               symbols->defines = {"QS_EXTRA"};
                               return symbols;
                             }));
    // Compared before Requires is called, so where symbols are needed they must have been asked
    // for while the package was built.
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(package.Requires(), c.expected);
  }
}

// The units whose object files a C++Builder compile writes.
TEST(DxPackageTest, ContainsAsTheCompilerReadsThem) {
  // Only the name before "in" counts; the quoted file name is passed over, and a dotted name such
  // as Qs.Grid stays whole. Where b stands in a WIN64 branch, its comma goes with it and leaves a
  // and c.
  const struct {
    const char* what;
    const char* clause;
    Names expected;
  } cases[] = {
      {"as the IDE writes it",
       "contains\r\n  dxCoreReg in 'dxCoreReg.pas',\r\n  dxCore in 'dxCore.pas';\r\n",
       {"dxCoreReg", "dxCore"}},
      {"without file names", "contains a, b;\r\n", {"a", "b"}},
      {"dotted units and a folder",
       "contains\r\n  Qs.Grid in '..\\Sources\\Qs.Grid.pas',\r\n  c;\r\n",
       {"Qs.Grid", "c"}},
      {"comments and an inactive branch",
       "contains\r\n  a in 'a.pas', // first\r\n  { old in 'old.pas', }\r\n{$IFDEF WIN64}\r\n  b in "
       "'b.pas',\r\n{$ENDIF}\r\n  c in 'c.pas';\r\n",
       {"a", "c"}},
      {"after the requires clause", "requires\r\n  rtl;\r\ncontains\r\n  a in 'a.pas';\r\n", {"a"}},
      {"no clause", "requires\r\n  rtl;\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The closing "end." follows directly after the clause and must not be taken for a unit.
    WriteFile(dir / "p.dpk", std::string("package p;\r\n\r\n") + c.clause + "\r\nend.\r\n");
    EXPECT_EQ(TDxPackage(dir / "p.dpk", Win32Of102()).ContainedUnits(), c.expected);
  }
}

TEST(DxPackageTest, RealPackageSources) {
  const std::string folder = testing::SharedFixture("dpk");
  // The real sources are optional: without their folder the test counts as skipped, not as failed.
  if (!DirectoryExists(folder)) GTEST_SKIP() << "no real package sources at " << folder;
  // Names keep the capitals of the source, as DesignIDE beside designide shows. GR32_DSGN_D7.dpk
  // is expected to serve both uses although its description speaks of design time, as usage
  // follows the directives and not the description.
  const struct {
    const char* file;
    PackageInfo expected;
  } cases[] = {
      {"GR32_D11plus_GR32_D.dpk",
       {"Graphics32 Design Time Package",
        dxpuDesigntimeOnly,
        {"designide", "rtl", "vcl", "VclSmp", "GR32_R"}}},
      {"GR32_DSGN_D7.dpk",
       {"Graphics32 Design Time Package", dxpuDesigntimeAndRuntime, {"designide", "vcl", "rtl", "GR32_D7"}}},
      {"GR32_XE2_GR32_R.dpk", {"Graphics32", dxpuRuntimeOnly, {"vcl"}}},
      {"Indy_IndyCore70.dpk", {"Indy 10 Core", dxpuRuntimeOnly, {"rtl", "IndySystem70"}}},
      {"Indy_dclIndyCore160.dpk",
       {"Indy 10 Core Design Time", dxpuDesigntimeOnly, {"designide", "IndySystem160", "IndyCore160"}}},
      {"JVCL_d29_JvCore.dpk",
       {"JVCL Core Components Runtime Package",
        dxpuRuntimeOnly,
        {"Jcl", "JclVcl", "vclx", "vcl", "rtl", "dbrtl", "vclimg"}}},
      {"SynEdit_Tokyo_SynEditDD.dpk",
       {"TurboPack SynEdit Delphi designtime package", dxpuDesigntimeOnly, {"designide", "SynEditDR"}}},
      {"VST_VirtualShellToolsD7.dpk",
       {"VirtualShellTools Runtime Package",
        dxpuRuntimeOnly,
        {"rtl", "vcl", "vcljpg", "VirtualTreesD7", "EasyListviewD7", "MPCommonLibD7", "vclactnband", "vclx",
         "dsnap", "dbrtl", "vcldb"}}},
      {"VTV_10.4plus_VirtualTreesD.dpk",
       {"VirtualTreeView Controls", dxpuDesigntimeOnly, {"DesignIDE", "VirtualTreesR"}}},
      {"VTV_D7_VirtualTreesR.dpk",
       {"Virtual Treeview runtime package", dxpuRuntimeOnly, {"vcl", "vclx", "rtl"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TDxPackage package(folder + PathDelim + c.file);
    // A missing file would only yield defaults and confusing mismatches, so the test stops here
    // instead. The cases after it are then not run.
    ASSERT_TRUE(package.Exists());
    EXPECT_EQ(package.Name(), ChangeFileExt(c.file, ""));
    EXPECT_EQ(InfoOf(package), c.expected);
  }
}

TEST(DxPackageTest, PackageSourceThatCannotBeReadIsAnErrorNamingIt) {
  TempDir dir;
  const std::string path = dir / "dxCoreRS24.dpk";
  WriteFile(path, "requires\r\n  rtl;\r\n");
  std::filesystem::permissions(ToFsPath(path), std::filesystem::perms::none);
  // Taking the permissions away does not stop every user: root on Unix can still read the file.
  // Opening it here first tells whether the failure can be brought about at all.
  if (std::ifstream(ToFsPath(path))) GTEST_SKIP() << "this user reads files without read permission";
  try {
    // Building the package must already raise the error, as the source is scanned there. Unlike a
    // missing file, an unreadable one may not pass for a package without requirements.
    TDxPackage package(path);
    FAIL() << "no error";
  } catch (const Error& error) {
    // The full path has to be in the message, so that the user can tell which of many packages
    // failed.
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace quaystone
