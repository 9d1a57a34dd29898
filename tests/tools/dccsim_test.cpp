// The compiler simulator, run as a child process the way the IDE installation
// runs the real compiler: from an IDE's bin folder, in the package's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "base/text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/native_path.h"
#include "support/shared_fixtures.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::NativePath;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The -1 stands until RunProgram copies the child's exit code over it.
struct RunResult {
  int exit_code = -1;
  std::vector<std::string> lines;
};

// Runs the program with exactly these arguments (no shell) in the folder,
// with DCCSIM_LOG empty (which the simulator takes as unset) unless
// environment sets it; standard output and error as one list of lines.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  ProcessCommand command;
  command.program = program;
  command.arguments = arguments;
  command.working_folder = folder;
  // This pair goes in ahead of the caller's, so a DCCSIM_LOG passed by a test comes later in the
  // list and is the one that counts, as the log test relies on.
  command.environment.emplace_back("DCCSIM_LOG", "");
  command.environment.insert(command.environment.end(), environment.begin(), environment.end());
  RunResult result;
  // The callback ignores which stream a line came from. Tests that look at lines.back() for the
  // final message therefore need not know whether it was written to standard output or to standard
  // error.
  const ProcessResult run =
      RunProcess(command, [&](const std::string& line, ProcessStream) { result.lines.push_back(line); });
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
  // cannot be used in a function that returns a RunResult.
  EXPECT_TRUE(run.started) << run.message;
  result.exit_code = run.exit_code;
  return result;
}

// Serves the failure messages, so that a compile that fails unexpectedly shows what the simulator
// printed.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Compares complete lines, so a message with extra text before or after it does not count as a
// match.
bool HasLine(const RunResult& result, const std::string& line) {
  return std::find(result.lines.begin(), result.lines.end(), line) != result.lines.end();
}

// A .dcp as the IDE ships it in the sandbox's form.
std::string SymbolFile(const std::string& name, const std::string& platform,
                       const std::string& contains = "") {
  // The text has the same "key value" lines that RecordValue reads. SymbolFile("rtl", "Win32")
  // gives the heading, "package rtl", "platform Win32", a bare "requires" and "contains " with
  // nothing after the blank. The platform line matters: a compile for the other platform must
  // reject the file.
  return "dccsim package symbols\npackage " + name + "\nplatform " + platform + "\nrequires\ncontains " +
         contains + "\n";
}

// Lists regular files at any depth, relative to the folder. Directories are left out, so an empty
// subfolder does not show up in a comparison.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ToFsPath(folder))) {
    if (entry.is_regular_file()) {
      // Written with "/" whatever the system's delimiter.
      std::string name = FromFsPath(entry.path().lexically_relative(ToFsPath(folder)));
      std::replace(name.begin(), name.end(), PathDelim, '/');
      names.push_back(name);
    }
  }
  // Directory iteration has no defined order. Sorting is by byte value, so expected lists must
  // have capitals before small letters: "dxCoreRS25.dpk" stands before "dxCoreReg.pas" because 'S'
  // sorts before 'e'.
  std::sort(names.begin(), names.end());
  return names;
}

// The value of a record line "key value" of a file that the simulator wrote.
std::string RecordValue(const std::string& path, const std::string& key) {
  for (const std::string& line : SplitLines(ReadFile(path))) {
    // A key without a value is a valid record and differs from a missing key, which yields the
    // text at the end of the function.
    if (line == key) return "";
    // The blank belongs to the prefix so that a key does not match a longer word that begins with
    // it. For key "package" the line "package rtl" gives substr(8), which is "rtl". The first
    // matching line wins.
    if (line.starts_with(key + " ")) return line.substr(key.size() + 1);
  }
  // Returned instead of an empty string so that a failed comparison names the missing key and the
  // file, and cannot pass where an empty value is expected.
  return "<no " + key + " line in " + path + ">";
}

// Exactly four lines, a number that the test of the progress lines counts on when it expects
// "U1.pas(4)" and a total of 15 lines.
std::string UnitText(const std::string& name) {
  return "unit " + name + ";\ninterface\nimplementation\nend.\n";
}

// An IDE of RAD Studio 10.2 (root folder 19.0) with the simulator as dcc32.exe
// and dcc64.exe and its own rtl.dcp for both platforms, a package folder and
// three empty output folders.
class DccsimTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, on a fresh temp_. The rtl.dcp files let a package that
  // requires rtl compile without further setup, one per platform because the symbol file of the
  // other platform would be refused.
  void SetUp() override {
    // The last part of this path is significant. Tests expect version 32.0 in the banner, VER320
    // as a define and 250 as the automatic suffix from a compiler under 19.0, and other values
    // under other roots.
    root_ = temp_ / "Studio/19.0";
    dcc32_ = InstallCompiler(root_, "dcc32.exe");
    dcc64_ = InstallCompiler(root_, "dcc64.exe");
    WriteFile(root_ + NativePath("/lib/win32/release/rtl.dcp"),
              SymbolFile("rtl", "Win32", "System SysUtils"));
    WriteFile(root_ + NativePath("/lib/win64/release/rtl.dcp"),
              SymbolFile("rtl", "Win64", "System SysUtils"));
    packages_ = temp_ / "pkgs";
    // The output folders must exist beforehand, since the simulator is expected to fail on a
    // missing one rather than create it.
    for (const std::string& folder : {packages_, bpl_, dcp_, dcu_}) {
      std::filesystem::create_directories(ToFsPath(folder));
    }
  }

  // Puts a copy of the simulator into the bin folder below root and returns its full path. Both
  // parts of the result steer the simulator: a copy named dcc64.exe works for Win64, and the
  // root's name selects the compiler version. That is why tests make copies instead of starting
  // the built program directly.
  std::string InstallCompiler(const std::string& root, const std::string& name) {
    const std::string path = root + NativePath("/bin/") + name;
    std::filesystem::create_directories(ToFsPath(root + NativePath("/bin")));
    std::filesystem::copy_file(QUAYSTONE_DCCSIM, ToFsPath(path),
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // Replaces an earlier package of the same name, which the tests that loop over cases use to
  // write Pack.dpk anew for each case.
  std::string WritePackage(const std::string& name, const std::string& text) {
    const std::string path = packages_ + NativePath("/") + name + ".dpk";
    WriteFile(path, text);
    return path;
  }

  // The switches that point the three outputs at the output folders.
  std::vector<std::string> OutputSwitches() const { return {"-LE" + bpl_, "-LN" + dcp_, "-NU" + dcu_}; }

  // Runs in the package folder with the source first, then the output switches, then the caller's
  // switches. That order lets a test replace an output folder by passing its own -LE. An empty
  // compiler means dcc32_. Tests that must do without the output switches call RunProgram
  // themselves.
  RunResult Compile(const std::string& dpk, std::vector<std::string> switches = {},
                    const std::string& compiler = "") {
    std::vector<std::string> arguments = {dpk};
    for (const std::string& s : OutputSwitches()) arguments.push_back(s);
    for (std::string& s : switches) arguments.push_back(std::move(s));
    return RunProgram(compiler.empty() ? dcc32_ : compiler, arguments, packages_);
  }

  // Used between the cases of a loop, so that a file from an earlier case can neither satisfy nor
  // spoil the check of the next one. The folders are created again because a compile needs them.
  void ClearOutputs() const {
    for (const std::string& folder : {bpl_, dcp_, dcu_}) {
      std::filesystem::remove_all(ToFsPath(folder));
      std::filesystem::create_directories(ToFsPath(folder));
    }
  }

  // Names are relative to their own output folder, so the result does not tell which folder a file
  // came from. The tests use it to state that a failed compile wrote nothing to the three folders.
  std::vector<std::string> AllOutputs() const {
    std::vector<std::string> all;
    for (const std::string& folder : {bpl_, dcp_, dcu_}) {
      for (const std::string& name : FilesBelow(folder)) all.push_back(name);
    }
    return all;
  }

  // Must stay the first member: the initializers of bpl_, dcp_ and dcu_ below use it, and members
  // are initialized in the order of their declaration.
  TempDir temp_;
  std::string root_;
  std::string dcc32_;
  std::string dcc64_;
  std::string packages_;
  std::string bpl_ = temp_ / "out/bpl";
  std::string dcp_ = temp_ / "out/dcp";
  std::string dcu_ = temp_ / "out/dcu";
};

TEST_F(DccsimTest, BuildsThePackageIntoTheFoldersThatTheSwitchesName) {
  // The package asks for more than the test provides: no .res file exists for {$R *.res}, yet the
  // compile must succeed. The unit path has a backslash, which must also be understood where the
  // system's delimiter is "/".
  const std::string dpk =
      WritePackage("dxCoreRS25",
                   "package dxCoreRS25;\r\n"
                   "{$R *.res}\r\n"
                   "{$DESCRIPTION 'ExpressCore Library'}\r\n"
                   "{$LIBSUFFIX '250'}\r\n"
                   "{$DESIGNONLY}\r\n"
                   "requires\r\n  rtl;\r\n"
                   "contains\r\n  dxCore in 'Sources\\dxCore.pas',\r\n  dxCoreReg;\r\nend.\r\n");
  WriteFile(packages_ + NativePath("/Sources/dxCore.pas"), UnitText("dxCore"));
  WriteFile(packages_ + NativePath("/dxCoreReg.pas"), UnitText("dxCoreReg"));

  const RunResult result =
      Compile(dpk, {"-$D-", "-$L-", "-$Y-", "-Q", "-B", "-AWinTypes=Windows;WinProcs=Windows",
                    "-NSWinapi;System.Win;Vcl;", "-DUSENATIVELOOKANDFEELASDEFAULT"});

  // ASSERT for the exit code and the number of lines, because the checks below index into lines
  // and would read past its end after a failed run.
  ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
  ASSERT_GE(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[0], "Embarcadero Delphi for Win32 compiler version 32.0");
  EXPECT_EQ(result.lines[1], "Copyright (c) 1983,2017 Embarcadero Technologies, Inc.");
  // The counts and the time vary from run to run, so the closing line is checked by its shape and
  // not by its values.
  EXPECT_TRUE(std::regex_match(
      result.lines.back(), std::regex(R"(\d+ lines, \d+\.\d\d seconds, \d+ bytes code, \d+ bytes data\.)")))
      << result.lines.back();
  // The suffix goes into the name of the binary alone: dxCoreRS25 with '250' gives
  // dxCoreRS25250.bpl, while the .dcp keeps the package name, under which other packages require
  // it.
  EXPECT_EQ(FilesBelow(bpl_), std::vector<std::string>{"dxCoreRS25250.bpl"});
  EXPECT_EQ(FilesBelow(dcp_), std::vector<std::string>{"dxCoreRS25.dcp"});
  EXPECT_EQ(FilesBelow(dcu_), (std::vector<std::string>{"dxCore.dcu", "dxCoreReg.dcu"}));
  // The package folder still holds just the three sources, which shows that no output was also
  // written beside them.
  EXPECT_EQ(FilesBelow(packages_),
            (std::vector<std::string>{"Sources/dxCore.pas", "dxCoreRS25.dpk", "dxCoreReg.pas"}));

  const std::string bpl = bpl_ + NativePath("/dxCoreRS25250.bpl");
  EXPECT_EQ(SplitLines(ReadFile(bpl))[0], "dccsim package binary");
  EXPECT_EQ(RecordValue(bpl, "package"), "dxCoreRS25");
  EXPECT_EQ(RecordValue(bpl, "platform"), "Win32");
  EXPECT_EQ(RecordValue(bpl, "description"), "ExpressCore Library");
  EXPECT_EQ(RecordValue(bpl, "usage"), "designtime only");
  EXPECT_EQ(RecordValue(bpl, "requires"), "rtl");
  EXPECT_EQ(RecordValue(bpl, "contains"), "dxCore dxCoreReg");
  EXPECT_EQ(RecordValue(dcp_ + NativePath("/dxCoreRS25.dcp"), "contains"), "dxCore dxCoreReg");
  // The record holds the full path with the system's delimiter, although the package names the
  // unit as 'Sources\dxCore.pas'.
  EXPECT_EQ(RecordValue(dcu_ + NativePath("/dxCore.dcu"), "source"),
            packages_ + NativePath("/Sources/dxCore.pas"));
}

TEST_F(DccsimTest, WithoutOutputSwitchesWritesBesideTheSources) {
  const std::string dpk =
      WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains U1 in 'src\\U1.pas';\nend.\n");
  WriteFile(packages_ + NativePath("/src/U1.pas"), UnitText("U1"));
  // Calls RunProgram directly because Compile would add the output switches. The binary and the
  // .dcp are then expected in the working folder, but the .dcu beside its own source in src.
  const RunResult result = RunProgram(dcc32_, {"Pack.dpk"}, packages_);
  ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
  EXPECT_EQ(FilesBelow(packages_),
            (std::vector<std::string>{"Pack.bpl", "Pack.dcp", "Pack.dpk", "src/U1.dcu", "src/U1.pas"}));
}

TEST_F(DccsimTest, LibSuffixNamesThePackageBinary) {
  // A root whose name carries no IDE version. The automatic suffix has nothing to derive from
  // there, so AUTO is expected to give plain Pack.bpl.
  const std::string unknown_ide = temp_ / "Other/tools";
  const std::string unknown_compiler = InstallCompiler(unknown_ide, "dcc32.exe");
  // This root has no lib folder, so its rtl.dcp lies in bin, and the compile below reaches it
  // through the -U switch that is passed in every case.
  WriteFile(unknown_ide + NativePath("/bin/rtl.dcp"), SymbolFile("rtl", "Win32"));
  struct Case {
    std::string directive;
    std::string compiler;
    std::string binary;
  };
  // AUTO without quotes is a keyword and becomes 250 for the IDE in 19.0. With quotes it is
  // ordinary text, and the binary is PackAUTO.bpl.
  const std::vector<Case> cases = {
      {"{$LIBSUFFIX 'XE2'}", dcc32_, "PackXE2.bpl"},
      {"{$LIBSUFFIX AUTO}", dcc32_, "Pack250.bpl"},
      {"{$LIBSUFFIX 'AUTO'}", dcc32_, "PackAUTO.bpl"},
      {"{$LIBSUFFIX AUTO}", unknown_compiler, "Pack.bpl"},
      {"", dcc32_, "Pack.bpl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive + " with " + c.compiler);
    ClearOutputs();
    const std::string dpk = WritePackage("Pack", "package Pack;\n" + c.directive + "\nrequires rtl;\nend.\n");
    const RunResult result = Compile(dpk, {"-U" + unknown_ide + NativePath("/bin")}, c.compiler);
    ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
    EXPECT_EQ(FilesBelow(bpl_), std::vector<std::string>{c.binary});
  }
}

TEST_F(DccsimTest, FindsARequiredPackageInEachPlaceItLooks) {
  const std::string first_units = temp_ / "units1";
  const std::string second_units = temp_ / "units2";
  // Created but left empty, so that the search has to go on from a unit folder without a match to
  // the next one.
  std::filesystem::create_directories(ToFsPath(first_units));
  struct Case {
    std::string where;
    std::string dcp_file;
    std::string requires_name;
  };
  // The last case stores designide.dcp but requires DesignIDE. It tells something on a file system
  // that distinguishes letter case, where the simulator has to match the names itself.
  const std::vector<Case> cases = {
      {"the DCP output folder", dcp_ + NativePath("/cxLibraryRS25.dcp"), "cxLibraryRS25"},
      {"the second unit folder", second_units + NativePath("/cxLibraryRS25.dcp"), "cxLibraryRS25"},
      {"the IDE's lib folder", root_ + NativePath("/lib/win32/release/cxLibraryRS25.dcp"), "cxLibraryRS25"},
      {"a file name in other letter case", root_ + NativePath("/lib/win32/release/designide.dcp"),
       "DesignIDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    WriteFile(c.dcp_file, SymbolFile(c.requires_name, "Win32"));
    const std::string dpk =
        WritePackage("dxCoreRS25", "package dxCoreRS25;\nrequires rtl, " + c.requires_name + ";\nend.\n");
    // Both unit folders travel in a single -U switch, separated by a semicolon.
    const RunResult result = Compile(dpk, {"-U" + first_units + ";" + second_units});
    EXPECT_EQ(result.exit_code, 0) << Joined(result.lines);
    // Three cases require the same package name, so a symbol file left from one place would let
    // the next case succeed without looking in its own.
    std::filesystem::remove(ToFsPath(c.dcp_file));
  }
}

TEST_F(DccsimTest, AMissingRequiredPackageFailsAndWritesNothing) {
  const std::string dpk = WritePackage("dxCoreRS25",
                                       "package dxCoreRS25;\n\nrequires\n  rtl,\n  vclx;\n"
                                       "contains dxCore;\nend.\n");
  // The contained unit exists, so the missing package remains the sole reason for the failure, and
  // a .dcu written too early would be noticed.
  WriteFile(packages_ + NativePath("/dxCore.pas"), UnitText("dxCore"));
  const RunResult result = Compile(dpk);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.lines.back(), "dxCoreRS25.dpk(5) Fatal: E2202 Required package 'vclx' not found");
  EXPECT_EQ(AllOutputs(), std::vector<std::string>{});
}

TEST_F(DccsimTest, AMissingUnitSourceFailsAndWritesNothing) {
  struct Case {
    std::string contains;
    std::string message;
  };
  // Without an "in" part the message names the unit with .pas added. With one it repeats the path
  // as written in the package, backslashes included. The line is that of the missing unit: 3 in
  // the first case, 4 in the second, where the name follows a line break.
  const std::vector<Case> cases = {
      {"Present, Missing", "Pack.dpk(3) Fatal: F1026 File not found: 'Missing.pas'"},
      {"Present,\n  Missing in '..\\src\\Missing.pas'",
       "Pack.dpk(4) Fatal: F1026 File not found: '..\\src\\Missing.pas'"},
  };
  // Present precedes the missing unit in both cases, so the test would catch a simulator that
  // writes the output of one unit before it has found the next.
  WriteFile(packages_ + NativePath("/Present.pas"), UnitText("Present"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contains);
    const std::string dpk =
        WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains " + c.contains + ";\nend.\n");
    const RunResult result = Compile(dpk);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.lines.back(), c.message);
    EXPECT_EQ(AllOutputs(), std::vector<std::string>{});
  }
}

TEST_F(DccsimTest, UnitSourcesAreFoundInTheUnitFoldersInOrder) {
  const std::string first = temp_ / "first";
  const std::string second = temp_ / "second";
  WriteFile(second + NativePath("/Shared.pas"), UnitText("Shared"));
  // The file in the first folder differs in letter case from the unit name, while the one in the
  // second matches exactly. The first must still win, because folder order counts for more than an
  // exact name.
  WriteFile(first + NativePath("/shared.PAS"), UnitText("Shared"));
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains Shared;\nend.\n");
  // Two separate -U switches add up, and their order on the command line is the search order.
  const RunResult result = Compile(dpk, {"-U" + first, "-U" + second});
  ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
  // Where the file system ignores case the file may be named as looked for.
  EXPECT_TRUE(
      SameText(RecordValue(dcu_ + NativePath("/Shared.dcu"), "source"), first + NativePath("/shared.PAS")))
      << RecordValue(dcu_ + NativePath("/Shared.dcu"), "source");
}

TEST_F(DccsimTest, MessageFatalStopsTheCompileUnlessItsBranchIsInactive) {
  struct Case {
    std::string text;
    std::vector<std::string> switches;
    std::string fatal_line;  // empty: the compile succeeds
  };
  const std::vector<Case> cases = {
      {"{$MESSAGE FATAL 'This package needs RAD Studio 10.2'}",
       {},
       "Pack.dpk(3) Fatal: This package needs RAD Studio 10.2"},
      {"{$IFNDEF VER320}\n{$MESSAGE FATAL 'Wrong IDE'}\n{$ENDIF}", {}, ""},
      {"{$IFDEF VER320}\n{$MESSAGE FATAL 'Wrong IDE'}\n{$ENDIF}", {}, "Pack.dpk(4) Fatal: Wrong IDE"},
      {"{$IF CompilerVersion >= 33}\n{$MESSAGE FATAL 'Too new'}\n{$ELSE}\n{$MESSAGE HINT 'fine'}\n{$IFEND}",
       {},
       ""},
      {"{$IFDEF STRICT}\n(*$MESSAGE Fatal 'strict'*)\n{$ENDIF}",
       {"-DDEBUG;STRICT"},
       "Pack.dpk(4) Fatal: strict"},
      {"{$DEFINE STRICT}{$UNDEF STRICT}{$IFDEF STRICT}{$MESSAGE FATAL 'strict'}{$ENDIF}", {}, ""},
      {"(* {$MESSAGE FATAL 'in a comment'} *)\n// {$MESSAGE FATAL 'in a line comment'}", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cases that succeed leave files behind, and the failing ones after them require empty output
    // folders.
    ClearOutputs();
    const std::string dpk = WritePackage("Pack", "package Pack;\n\n" + c.text + "\nrequires rtl;\nend.\n");
    const RunResult result = Compile(dpk, c.switches);
    if (c.fatal_line.empty()) {
      EXPECT_EQ(result.exit_code, 0) << Joined(result.lines);
    } else {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.lines.back(), c.fatal_line);
      EXPECT_EQ(AllOutputs(), std::vector<std::string>{});
    }
  }
}

TEST_F(DccsimTest, MessageFatalInAContainedUnitFailsToo) {
  WriteFile(packages_ + NativePath("/Unit1.pas"),
            "unit Unit1;\n{$MESSAGE FATAL 'unit says no'}\ninterface\nend.\n");
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains Unit1;\nend.\n");
  const RunResult result = Compile(dpk);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.lines.back(), "Unit1.pas(2) Fatal: unit says no");
}

TEST_F(DccsimTest, TheProjectConfigFileTakesEffectBeforeTheCommandLine) {
  const std::string cfg_bpl = temp_ / "cfg bpl";
  const std::string cfg_units = temp_ / "cfg units";
  std::filesystem::create_directories(ToFsPath(cfg_bpl));
  // The symbol file for vcl lies nowhere else, so the compile can succeed only if the -U in the
  // configuration file was read.
  WriteFile(cfg_units + NativePath("/vcl.dcp"), SymbolFile("vcl", "Win32"));
  // The file mixes the forms that must be accepted: a comment line, an empty line, indentation,
  // quoted paths with blanks and two switches on one line. Its -LN names a folder that does not
  // exist. Were the file applied after the command line, that folder would win and the .dcp would
  // not reach dcp_.
  WriteFile(packages_ + NativePath("/Pack.cfg"), "# options of the project\r\n-LE\"" + cfg_bpl +
                                                     "\"\r\n\r\n  -U\"" + cfg_units + "\" -Q\r\n-LN" +
                                                     temp_.path() + "/nowhere\r\n");
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl, vcl;\nend.\n");

  // The command line's -LN (from OutputSwitches) overrides the file's.
  const RunResult result = RunProgram(dcc32_, {"Pack.dpk", "-LN" + dcp_}, packages_);

  ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
  EXPECT_EQ(FilesBelow(cfg_bpl), std::vector<std::string>{"Pack.bpl"});
  EXPECT_EQ(FilesBelow(dcp_), std::vector<std::string>{"Pack.dcp"});
  // Without -Q the simulator prints a progress line such as "Pack.dpk(3)" for the package.
  for (const std::string& line : result.lines)
    EXPECT_FALSE(line.starts_with("Pack.dpk(")) << "the file's -Q is in force";
}

TEST_F(DccsimTest, TheDefaultConfigFileBesideTheCompilerIsReadUnlessNoConfig) {
  const std::string ide_units = temp_ / "ide units";
  WriteFile(ide_units + NativePath("/vcl.dcp"), SymbolFile("vcl", "Win32"));
  // The vcl symbols are reachable through this file alone. Exit code 0 therefore proves that it
  // was read, and exit code 1 with --no-config proves that it was passed over.
  WriteFile(root_ + NativePath("/bin/dcc32.cfg"), "-U\"" + ide_units + "\"\n");
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires vcl;\nend.\n");
  EXPECT_EQ(Compile(dpk).exit_code, 0);
  EXPECT_EQ(Compile(dpk, {"--no-config"}).exit_code, 1);
}

TEST_F(DccsimTest, CppBuilderOutputsWithJL) {
  const std::string hpp = temp_ / "out/hpp";
  const std::string obj = temp_ / "out/obj";
  const std::string bpi = temp_ / "out/bpi";
  struct Case {
    std::string compiler;
    std::vector<std::string> objects;
    std::vector<std::string> imports;
  };
  // The platform decides the extensions: .obj and .lib for Win32, .o and .a for Win64, with the
  // .bpi for both. The lists are in the sorted order of FilesBelow, which is why Pack.a stands
  // before Pack.bpi.
  const std::vector<Case> cases = {
      {dcc32_, {"U1.obj", "U2.obj"}, {"Pack.bpi", "Pack.lib"}},
      {dcc64_, {"U1.o", "U2.o"}, {"Pack.a", "Pack.bpi"}},
  };
  WriteFile(packages_ + NativePath("/U1.pas"), UnitText("U1"));
  WriteFile(packages_ + NativePath("/U2.pas"), UnitText("U2"));
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains U1, U2;\nend.\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiler);
    // Emptied for each compiler, as the Win32 objects would otherwise still lie beside those of
    // Win64.
    for (const std::string& folder : {hpp, obj, bpi}) {
      std::filesystem::remove_all(ToFsPath(folder));
      std::filesystem::create_directories(ToFsPath(folder));
    }
    const RunResult result = Compile(dpk, {"-JL", "-NB" + bpi, "-NH" + hpp, "-NO" + obj}, c.compiler);
    ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
    EXPECT_EQ(FilesBelow(hpp), (std::vector<std::string>{"U1.hpp", "U2.hpp"}));
    EXPECT_EQ(FilesBelow(obj), c.objects);
    EXPECT_EQ(FilesBelow(bpi), c.imports);
    EXPECT_EQ(FilesBelow(dcp_), std::vector<std::string>{"Pack.dcp"});
  }
  // The same switches are run again with the import folder gone, to show that a missing folder is
  // an error for this output too and is not created on demand.
  std::filesystem::remove_all(ToFsPath(bpi));
  const RunResult without_folder = Compile(dpk, {"-JL", "-NB" + bpi, "-NH" + hpp, "-NO" + obj});
  EXPECT_EQ(without_folder.exit_code, 1);
  EXPECT_EQ(without_folder.lines.back(),
            "Fatal: F1039 Could not create output file '" + bpi + NativePath("/Pack.bpi'"));
}

TEST_F(DccsimTest, AMissingOutputFolderFailsAndWritesNothing) {
  WriteFile(packages_ + NativePath("/U1.pas"), UnitText("U1"));
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains U1;\nend.\n");
  // This -LE comes after the one from OutputSwitches and replaces it. The .dcp and .dcu folders do
  // exist, so the empty result shows that the simulator does not write some outputs before it
  // fails on another.
  const RunResult result = Compile(dpk, {"-LE" + (temp_ / "missing")});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.lines.back(),
            "Fatal: F1039 Could not create output file '" + (temp_ / "missing/Pack.bpl'"));
  EXPECT_EQ(AllOutputs(), std::vector<std::string>{});
}

TEST_F(DccsimTest, PrintsOneLinePerUnitUnlessQuiet) {
  WriteFile(packages_ + NativePath("/U1.pas"), UnitText("U1"));
  // Six lines with Windows line ends. Each pair of carriage return and line feed must count as one
  // line end, or the numbers below would not hold.
  WriteFile(packages_ + NativePath("/src/U2.pas"),
            "unit U2;\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
  const std::string dpk =
      WritePackage("Pack", "package Pack;\nrequires rtl;\ncontains U1,\n  U2 in 'src\\U2.pas';\nend.\n");

  const RunResult loud = Compile(dpk);
  ASSERT_EQ(loud.exit_code, 0) << Joined(loud.lines);
  // Two banner lines, one for each of the two units, one for the package and the closing line make
  // six. The total in the closing line is the sum of the source lines: 4 for U1, 6 for U2 and 5
  // for the package give 15.
  ASSERT_EQ(loud.lines.size(), 6u) << Joined(loud.lines);
  EXPECT_EQ(loud.lines[2], "U1.pas(4)");
  EXPECT_EQ(loud.lines[3], "src\\U2.pas(6)");
  EXPECT_EQ(loud.lines[4], "Pack.dpk(5)");
  EXPECT_TRUE(loud.lines[5].starts_with("15 lines, ")) << loud.lines[5];

  const RunResult quiet = Compile(dpk, {"-Q"});
  ASSERT_EQ(quiet.exit_code, 0) << Joined(quiet.lines);
  // With -Q the three progress lines go and the banner and the closing line stay. The total is
  // still 15, since quiet mode changes what is printed and not what is counted.
  ASSERT_EQ(quiet.lines.size(), 3u) << Joined(quiet.lines);
  EXPECT_TRUE(quiet.lines[2].starts_with("15 lines, ")) << quiet.lines[2];
}

TEST_F(DccsimTest, ArgumentsWithBlanksAndNonAsciiLettersReachTheCompilerAndTheLog) {
  // Blanks and accented letters appear in the working folder, the source path, a unit name and an
  // output folder, so a loss at one of these places shows up as a failed compile or a wrong file
  // name.
  const std::string folder = temp_ / "Mes paquets/Bibliothèque";
  const std::string bpl = temp_ / "Sortie «bpl»";
  std::filesystem::create_directories(ToFsPath(bpl));
  WriteFile(folder + NativePath("/Unité.pas"), UnitText("Unité"));
  // The IDE writes a source with letters outside ASCII in UTF-8 with a mark.
  WriteFile(folder + NativePath("/Paquet.dpk"),
            "\xef\xbb\xbfpackage Paquet;\nrequires rtl;\ncontains Unité;\nend.\n");
  const std::string log = temp_ / "dccsim log.jsonl";
  // The last two arguments carry a quote, a backslash and a tab. They are hard to pass through a
  // Windows command line unchanged and need escaping in the log, and the log record below shows
  // whether they arrived intact.
  const std::vector<std::string> arguments = {folder + NativePath("/Paquet.dpk"), "-LE" + bpl, "-DA\"B",
                                              "-U" + folder + "\\sub\t"};

  // The second run checks that the log is extended and not replaced: two equal records are
  // expected.
  for (int run = 0; run < 2; ++run) {
    const RunResult result = RunProgram(dcc32_, arguments, folder, {{"DCCSIM_LOG", log}});
    ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
  }

  EXPECT_EQ(FilesBelow(bpl), std::vector<std::string>{"Paquet.bpl"});
  EXPECT_EQ(FilesBelow(folder),
            (std::vector<std::string>{"Paquet.dcp", "Paquet.dpk", "Unité.dcu", "Unité.pas"}));
  auto json = [](const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
      quoted += c == '\\' ? "\\\\" : c == '"' ? "\\\"" : c == '\t' ? "\\t" : std::string(1, c);
    return quoted + "\"";
  };
  // The record is compared as text, so the order of the keys and the blanks after colons and
  // commas are part of the expected format. The first entry of argv is the full path of the
  // compiler.
  const std::string record = "{\"cwd\": " + json(folder) + ", \"argv\": [" + json(dcc32_) + ", " +
                             json(folder + NativePath("/Paquet.dpk")) + ", " + json("-LE" + bpl) + ", " +
                             json("-DA\"B") + ", " + json("-U" + folder + "\\sub\t") + "]}";
  EXPECT_EQ(SplitLines(ReadFile(log)), (std::vector<std::string>{record, record}));
}

TEST_F(DccsimTest, ReadsRequiresAndContainsInAnyLayoutAndEncoding) {
  struct Case {
    std::string name;
    std::string bytes;
    // The word "Café" in UTF-8, the form in which the simulator must write it for the cases that
    // do not set their own description.
    std::string description = "Caf\xc3\xa9";
  };
  const std::string body =
      "requires rtl, vcl;\n"
      "contains\n  U1 in 'U1.pas' {Form1},\n  U2;\nend.\n";
  // Byte E9 is "é" in Windows-1252, the encoding assumed for a file without a mark. The UTF-8 pair
  // C3 A9 without a mark is therefore read as the two characters "Ã" and "©", and written back as
  // C3 83 C2 A9. With a mark the same pair remains one letter. The layouts put comments between
  // names, including a form name after a unit's path, and a commented-out vclx that must not be
  // counted as required.
  const std::vector<Case> cases = {
      {"one line", "package Pack;\n{$DESCRIPTION 'Caf\xe9'}\n" + body},
      {"comments everywhere",
       "package Pack; // the package\n{$DESCRIPTION 'Caf\xe9'}\nrequires { rtl is first }\n  rtl (* then *) "
       ",\n"
       "  // vclx,\n  vcl\n  ;\ncontains U1 in 'U1.pas' {Form1}, U2 ; end."},
      {"keywords in other case",
       "PACKAGE Pack;\n{$description 'Caf\xe9'}\nRequires rtl,vcl;Contains U1 IN 'U1.pas',U2;END."},
      {"UTF-8 with mark", "\xef\xbb\xbfpackage Pack;\n{$DESCRIPTION 'Caf\xc3\xa9'}\n" + body},
      {"UTF-8 without mark is Windows-1252", "package Pack;\n{$DESCRIPTION 'Caf\xc3\xa9'}\n" + body,
       "Caf\xc3\x83\xc2\xa9"},
      {"UTF-16LE with mark",
       "\xff\xfe" + Utf8ToUtf16Le("package Pack;\n{$DESCRIPTION 'Caf\xc3\xa9'}\n" + body)},
  };
  // SetUp provides rtl alone, and each of these packages requires vcl as well.
  WriteFile(root_ + NativePath("/lib/win32/release/vcl.dcp"), SymbolFile("vcl", "Win32"));
  WriteFile(packages_ + NativePath("/U1.pas"), UnitText("U1"));
  WriteFile(packages_ + NativePath("/U2.pas"), UnitText("U2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(packages_ + NativePath("/Pack.dpk"), c.bytes);
    const RunResult result = Compile(packages_ + NativePath("/Pack.dpk"));
    ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
    EXPECT_EQ(RecordValue(bpl_ + NativePath("/Pack.bpl"), "requires"), "rtl vcl");
    EXPECT_EQ(RecordValue(bpl_ + NativePath("/Pack.bpl"), "contains"), "U1 U2");
    EXPECT_EQ(RecordValue(bpl_ + NativePath("/Pack.bpl"), "description"), c.description);
  }
}

TEST_F(DccsimTest, AMalformedClauseFailsWithTheCompilersMessage) {
  // The comma between the two names is missing, so the parser meets an identifier where the list
  // must go on or end. The message reports the line and the name that it found there.
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl vcl;\nend.\n");
  const RunResult result = Compile(dpk);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.lines.back(), "Pack.dpk(2) Error: E2029 ',' or ';' expected but identifier 'vcl' found");
}

TEST_F(DccsimTest, TheRequiredPackagesSymbolFileIsChecked) {
  WriteFile(packages_ + NativePath("/Base.pas"), UnitText("Base"));
  const std::string base =
      WritePackage("BasePack", "package BasePack;\nrequires rtl;\ncontains Base;\nend.\n");
  // The cases below need the BasePack.dcp that this compile writes to dcp_, with its list of
  // contained units and its platform, so the test stops here if it fails.
  ASSERT_EQ(Compile(base).exit_code, 0);

  const std::string again =
      WritePackage("Again", "package Again;\nrequires rtl,\n  BasePack;\ncontains\n  Base;\nend.\n");
  const RunResult conflict = Compile(again);
  EXPECT_EQ(conflict.exit_code, 1);
  EXPECT_TRUE(HasLine(conflict, "Again.dpk(5) Error: E2200 Package 'BasePack' already contains unit 'Base'"))
      << Joined(conflict.lines);

  // A Win64 compile that finds only the Win32 symbol file.
  const std::string user = WritePackage("User", "package User;\nrequires BasePack;\nend.\n");
  // The Win64 compiler gets the same dcp_ folder, where the symbol file for Win32 lies. User
  // requires nothing but BasePack, so no other symbol file can cause the failure.
  const RunResult wrong_platform = Compile(user, {}, dcc64_);
  EXPECT_EQ(wrong_platform.exit_code, 1);
  EXPECT_EQ(wrong_platform.lines.back(), "User.dpk(2) Fatal: F2048 Bad unit format: '" + dcp_ +
                                             NativePath("/BasePack.dcp") +
                                             "' - Expected version 32.0, Windows Unicode(x64) Found "
                                             "version 32.0, Windows Unicode(x86)");
}

TEST_F(DccsimTest, TheBannerFollowsTheProgramNameAndTheIde) {
  const std::string delphi7 = temp_ / "Borland/Delphi7";
  std::filesystem::create_directories(ToFsPath(delphi7 + "/Lib"));
  const std::string xe2 = temp_ / "RAD Studio/9.0";
  struct Case {
    std::string compiler;
    std::vector<std::string> arguments;
    std::vector<std::string> banner;
  };
  // Run without a source, the simulator prints the banner and a syntax line and ends with 1. The
  // folder selects the version: 9.0 gives version 23.0, and Delphi7 an older form of the banner
  // that names no platform. The platform follows the program's name unless --dccsim-platform
  // overrides it, in whatever letter case is shown here.
  const std::vector<Case> cases = {
      {dcc64_,
       {},
       {"Embarcadero Delphi for Win64 compiler version 32.0",
        "Copyright (c) 1983,2017 Embarcadero Technologies, Inc."}},
      {dcc32_,
       {"--dccsim-platform=win64"},
       {"Embarcadero Delphi for Win64 compiler version 32.0",
        "Copyright (c) 1983,2017 Embarcadero Technologies, Inc."}},
      {InstallCompiler(xe2, "dcc32.exe"),
       {},
       {"Embarcadero Delphi for Win32 compiler version 23.0",
        "Copyright (c) 1983,2011 Embarcadero Technologies, Inc."}},
      {InstallCompiler(delphi7, "dcc32.exe"),
       {},
       {"Borland Delphi Version 15.0", "Copyright (c) 1983,2002 Borland Software Corporation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiler);
    const RunResult result = RunProgram(c.compiler, c.arguments, packages_);
    EXPECT_EQ(result.exit_code, 1);
    std::vector<std::string> expected = c.banner;
    // The syntax line goes by the program name and not by the platform: dcc32.exe started with
    // --dccsim-platform=win64 prints the Win64 banner but still "Syntax: dcc32".
    expected.push_back("Syntax: dcc" + std::string(c.compiler == dcc64_ ? "64" : "32") +
                       " [options] filename [options]");
    EXPECT_EQ(result.lines, expected);
  }
}

TEST_F(DccsimTest, BadUsage) {
  // Exit code 2 marks a command line that cannot be carried out, such as two sources or an unknown
  // platform. Code 1 is for a well-formed call whose compile fails, like the missing source
  // further down.
  const RunResult two_sources = RunProgram(dcc32_, {"a.dpk", "b.dpk"}, packages_);
  EXPECT_EQ(two_sources.exit_code, 2);
  const RunResult bad_platform = RunProgram(dcc32_, {"--dccsim-platform=OSX32", "a.dpk"}, packages_);
  EXPECT_EQ(bad_platform.exit_code, 2);
  const RunResult missing = RunProgram(dcc32_, {"Nothing.dpk"}, packages_);
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.lines.back(), "Fatal: F1026 File not found: 'Nothing.dpk'");
  const std::string dpk = WritePackage("Pack", "package Pack;\nrequires rtl;\nend.\n");
  // An unknown switch gives a warning and the compile goes on. The third switch is one that the
  // simulator accepts silently, which the last check confirms.
  const RunResult unknown_switch = Compile(dpk, {"-Xyz", "--frobnicate", "--inline:auto"});
  EXPECT_EQ(unknown_switch.exit_code, 0);
  EXPECT_TRUE(HasLine(unknown_switch, "dccsim: Warning: switch '-Xyz' is not simulated, ignored"));
  EXPECT_TRUE(HasLine(unknown_switch, "dccsim: Warning: switch '--frobnicate' is not simulated, ignored"));
  EXPECT_FALSE(HasLine(unknown_switch, "dccsim: Warning: switch '--inline:auto' is not simulated, ignored"));
}

// The real package sources, read in place: what the simulator takes from each.
TEST(DccsimRealSources, ReadsWhatEachPackageDeclares) {
  const std::string fixtures = testing::SharedFixture("dpk");
  // Skips the test where the folder of real sources is absent, so that the suite also runs without
  // it.
  if (!DirectoryExists(fixtures)) GTEST_SKIP() << "no real package sources at " << fixtures;
  // What one package must yield. units is the number of contained units, and last_unit is the
  // final entry with its "in" path as written. Together they reveal a list that was cut short
  // without spelling out each name.
  struct Case {
    std::string file;
    std::string package;
    std::string usage;
    std::string libsuffix;
    std::vector<std::string> requires_names;
    std::size_t units;
    std::string last_unit;
  };
  const std::vector<Case> cases = {
      {"GR32_D11plus_GR32_D.dpk",
       "GR32_D",
       "designtime only",
       "250",
       {"designide", "rtl", "vcl", "VclSmp", "GR32_R"},
       5,
       "GR32.Design.ColorPicker in ..\\..\\Design\\GR32.Design.ColorPicker.pas"},
      {"GR32_DSGN_D7.dpk",
       "GR32_DSGN_D7",
       "designtime and runtime",
       "",
       {"designide", "vcl", "rtl", "GR32_D7"},
       7,
       "GR32_ColorSwatch in ..\\GR32_ColorSwatch.pas"},
      {"GR32_XE2_GR32_R.dpk",
       "GR32_R",
       "runtime only",
       "XE2",
       {"vcl"},
       93,
       "GR32.Transpose in ..\\..\\GR32.Transpose.pas"},
      {"Indy_IndyCore70.dpk",
       "IndyCore70",
       "runtime only",
       "",
       {"rtl", "IndySystem70"},
       58,
       "IdYarn in IdYarn.pas"},
      {"Indy_dclIndyCore160.dpk",
       "dclIndyCore160",
       "designtime only",
       "",
       {"designide", "IndySystem160", "IndyCore160"},
       6,
       "IdRegisterCore in IdRegisterCore.pas"},
      {"JVCL_d29_JvCore.dpk",
       "JvCore",
       "runtime only",
       "290",
       {"Jcl", "JclVcl", "vclx", "vcl", "rtl", "dbrtl", "vclimg"},
       57,
       "JvErrorIndicator in ..\\..\\run\\JvErrorIndicator.pas"},
      {"SynEdit_Tokyo_SynEditDD.dpk",
       "SynEditDD",
       "designtime only",
       "250",
       {"designide", "SynEditDR"},
       4,
       "SynHighlighterManager in ..\\..\\..\\Source\\Highlighters\\SynHighlighterManager.pas"},
      {"VST_VirtualShellToolsD7.dpk",
       "VirtualShellToolsD7",
       "runtime only",
       "",
       {"rtl", "vcl", "vcljpg", "VirtualTreesD7", "EasyListviewD7", "MPCommonLibD7", "vclactnband", "vclx",
        "dsnap", "dbrtl", "vcldb"},
       17,
       "ColumnForm in ..\\Source\\ColumnForm.pas"},
      {"VTV_10.4plus_VirtualTreesD.dpk",
       "VirtualTreesD",
       "designtime only",
       "250",
       {"DesignIDE", "VirtualTreesR"},
       1,
       "VirtualTreesReg in ..\\..\\Design\\VirtualTreesReg.pas"},
      {"VTV_D7_VirtualTreesR.dpk",
       "VirtualTreesR",
       "runtime only",
       "",
       {"vcl", "vclx", "rtl"},
       4,
       "VTAccessibility in ..\\..\\Source\\VTAccessibility.pas"},
  };
  TempDir temp;
  const std::string ide = temp / "Studio/19.0";
  std::filesystem::create_directories(ToFsPath(ide + NativePath("/bin")));
  // Only the compiler is installed here, with no symbol files. The packages can still be read
  // because --dccsim-parse-only is expected to report the declarations without looking for
  // required packages.
  std::filesystem::copy_file(QUAYSTONE_DCCSIM, ToFsPath(ide + NativePath("/bin/dcc32.exe")));
  // JvCore includes JVCL.INC, which the fixtures do not hold.
  WriteFile(temp / "inc/JVCL.INC", "{$DEFINE JVCL}\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = fixtures + PathDelim + c.file;
    // A missing file passes its case over without a message, so a partial set of fixtures is
    // accepted.
    if (!FileExists(path)) continue;
    const RunResult result =
        RunProgram(ide + NativePath("/bin/dcc32.exe"),
                   {"--dccsim-parse-only", path, "-I" + temp.path() + "/inc"}, temp.path());
    ASSERT_EQ(result.exit_code, 0) << Joined(result.lines);
    std::vector<std::string> requires_names;
    std::vector<std::string> units;
    for (const std::string& line : result.lines) {
      // Both prefixes, "requires " and "contains ", are nine characters long, so substr(9) leaves
      // the name, and for a unit its path too. The output order is kept, since the requires list
      // is compared in the order of the declaration.
      if (line.starts_with("requires ")) requires_names.push_back(line.substr(9));
      if (line.starts_with("contains ")) units.push_back(line.substr(9));
    }
    EXPECT_TRUE(HasLine(result, "package " + c.package)) << Joined(result.lines);
    EXPECT_TRUE(HasLine(result, "usage " + c.usage));
    // A package without a suffix is reported by the bare key with no blank after it, and HasLine
    // compares whole lines.
    EXPECT_TRUE(HasLine(result, c.libsuffix.empty() ? "libsuffix" : "libsuffix " + c.libsuffix));
    EXPECT_EQ(requires_names, c.requires_names);
    EXPECT_EQ(units.size(), c.units);
    // The size check above does not stop the test when it fails, and back() on an empty vector is
    // undefined.
    if (!units.empty()) {
      EXPECT_EQ(units.back(), c.last_unit);
    }
  }
}

}  // namespace
}  // namespace quaystone
