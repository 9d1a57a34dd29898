/*
 * Compiles Delphi packages through TJclBDSInstallation against an IDE root built in a temporary
 * folder, then checks the reported lines and the files left on disk. The fixture's SetUp writes
 * RootDir to a registry file, opens the installation from it and collects its output in lines_. A
 * test then puts a helper program in the bin folder under a compiler's name, compiles, and reads
 * lines_ by position: package line, command line, notes and compiler output, result line. Because
 * lines_ keeps growing, tests that compile several times clear it between runs. With
 * QUAYSTONE_DCCSIM defined, a derived fixture replaces the echoing helper with a compiler
 * simulator that writes package files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/error.h"
#include "installations/installation.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry_file.h"
#include "support/helper_program.h"
#include "support/ide_written_dproj.h"
#include "support/native_path.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::ScopedVariable;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// Tests add the version as a subkey, so 19.0 is looked up under this key followed by \19.0.
constexpr const char* kBdsBase = "SOFTWARE\\Embarcadero\\BDS";

std::string Helper(const char* name) { return testing::HelperProgram(name); }

// A RAD Studio 10.2 (BDS 19) whose root folder holds a blank and a letter
// outside ASCII, with a package folder beside it.
class Compile : public ::testing::Test {
 protected:
  // RootDir is stored before the installation is constructed, so the value is there whenever the
  // installation reads it. The bin folder is left empty: a test that needs a compiler has to
  // install one itself.
  void SetUp() override {
    root_ = dir_ / "Program Files/Stüdio/19.0";
    fs::create_directories(ToFsPath(root_ + testing::NativePath("/bin")));
    registry_ = OpenRegistryFile(dir_ / "registry.reg");
    RegistryValue root_dir;
    // The stored value ends in a separator while root_ does not, so expected paths are built as
    // root_ plus "/bin/..." with a single separator at the join.
    root_dir.text = root_ + testing::NativePath("/");
    registry_->WriteValue(RegistryHive::LocalMachine, std::string(kBdsBase) + "\\19.0", "RootDir", root_dir);
    ide_ = std::make_unique<TJclBDSInstallation>(*registry_, kBdsBase, "19.0");
    // The callback appends to the fixture's own vector. Tests that replace it with another handler
    // have to set it again before they can read lines_.
    ide_->SetOutputCallback([this](const std::string& line) { lines_.push_back(line); });
    package_ = dir_ / "pkgs dir/ñ/dxCoreRS25.dpk";
    WriteFile(package_, "package dxCoreRS25;\nrequires rtl;\nend.\n");
  }

  // copy_file without options throws when the target exists, so one compiler name can be installed
  // once per test. The bin folder must be there already, which SetUp sees to.
  void InstallCompiler(const char* helper, const char* file_name = "dcc32.exe") {
    fs::copy_file(ToFsPath(Helper(helper)), ToFsPath(root_ + testing::NativePath("/bin/") + file_name));
  }

  // The leading blank in the options matters: they are joined to the command line as given, right
  // behind the quoted -LE folder.
  bool CompileWithEcho(const std::string& extra_options = " -Q ") {
    return ide_->CompileDelphiPackage(package_, dir_ / "bpl", dir_ / "dcp", extra_options);
  }

  // The lines that the compiler itself printed, between the command line and
  // the result line.
  std::vector<std::string> CompilerLines() const {
    // Three lines are the least a run that reached its result can have: package, command line,
    // result. Fewer would make the two iterators cross. Five lines give back those at index 2 and
    // 3. Notes about the .cfg file stand in the same range and are returned too.
    if (lines_.size() < 3) return {};
    return {lines_.begin() + 2, lines_.end() - 1};
  }

  // Members are destroyed in reverse order, so the folder outlives the registry and the
  // installation that work on files inside it.
  TempDir dir_;
  std::string root_;
  std::string package_;
  // Must stay declared before ide_, which is constructed from a reference to this registry and has
  // to be destroyed first.
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBDSInstallation> ide_;
  std::vector<std::string> lines_;
};

// Starts with an empty bin folder to see the errors, then installs both compilers and asks the
// same installation again, so a failed lookup must not be remembered.
TEST_F(Compile, CompilersAreThoseOfTheBinFolder) {
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the message and rethrows, so the surrounding EXPECT_THROW
          // still sees the exception, and also fails if DCC32 returns normally.
          ide_->DCC32();
        } catch (const Error& error) {
          EXPECT_STREQ(error.what(), "dcc32.exe not found");
          throw;
        }
      },
      Error);
  try {
    ide_->DCC64();
    ADD_FAILURE() << "no dcc64.exe, yet DCC64 answered";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "dcc64.exe not found");
  }
  // Without a compiler chosen or present nothing runs.
  EXPECT_THROW(CompileWithEcho(), Error);
  // The package line is reported before the compiler is looked for. Neither a command line nor a
  // result line may follow when the lookup throws.
  EXPECT_EQ(lines_, (std::vector<std::string>{"Compiling package " + package_}));

  InstallCompiler("child_echo");
  InstallCompiler("child_echo", "dcc64.exe");
  EXPECT_EQ(ide_->DCC32().file_name, root_ + testing::NativePath("/bin/dcc32.exe"));
  EXPECT_EQ(ide_->DCC32().platform, bpWin32);
  EXPECT_EQ(ide_->DCC64().file_name, root_ + testing::NativePath("/bin/dcc64.exe"));
  EXPECT_EQ(ide_->DCC64().platform, bpWin64);
}

// Compares three layouts: BDS 19 has a folder per platform and build kind, while BDS 5 and Delphi
// 7 have one folder directly under the root. The last two differ in letter case, lib against Lib,
// which counts on a case-sensitive file system.
TEST_F(Compile, RuntimeLibraryFolderFollowsTheIdeFamilyAndVersion) {
  // The root ends in a slash here as well, and the expected folders below show that it must not be
  // doubled when lib is appended.
  auto root_of = [this](const char* key) {
    RegistryValue value;
    value.text = dir_ / (std::string("ides/") + key + "/");
    return value;
  };
  registry_->WriteValue(RegistryHive::LocalMachine, "SOFTWARE\\Borland\\BDS\\5.0", "RootDir",
                        root_of("bds5"));
  registry_->WriteValue(RegistryHive::LocalMachine, "SOFTWARE\\Borland\\Delphi\\7.0", "RootDir",
                        root_of("d7"));
  // These two are constructed directly from their keys, without the detection of installed IDEs,
  // so no executable has to exist in their folders.
  TJclBDSInstallation bds5(*registry_, "SOFTWARE\\Borland\\BDS", "5.0");
  TJclBorRADToolInstallation delphi7(*registry_, brDelphi, "SOFTWARE\\Borland\\Delphi", "7.0");

  EXPECT_EQ(ide_->RuntimeLibraryFolder(bpWin32), root_ + testing::NativePath("/lib/win32/release"));
  EXPECT_EQ(ide_->RuntimeLibraryFolder(bpWin64), root_ + testing::NativePath("/lib/win64/release"));
  EXPECT_EQ(bds5.RuntimeLibraryFolder(bpWin32), dir_ / "ides/bds5/lib");
  EXPECT_EQ(delphi7.RuntimeLibraryFolder(bpWin32), dir_ / "ides/d7/Lib");
}

// Checks the command line twice: as the text that is reported and as the arguments that the child
// process received after splitting it.
TEST_F(Compile, RunsTheChosenCompilerWithExactArgumentsInThePackageFolder) {
  // With dcc64.exe alone in the bin folder, the compile can succeed only if the choice made by
  // SetDCC is followed.
  InstallCompiler("child_echo", "dcc64.exe");
  // The project file lies beside the package under the same base name. The second -U option and
  // the -D option expected below come from it.
  WriteFile(ChangeFileExt(package_, ".dproj"), testing::IdeWrittenDproj());
  ide_->SetDCC(ide_->DCC64());

  EXPECT_TRUE(CompileWithEcho(R"( -$D- -Q -U"/src dir" )"));

  const std::string compiler = root_ + testing::NativePath("/bin/dcc64.exe");
  const std::string package_folder = dir_ / "pkgs dir/ñ";
  EXPECT_EQ(lines_.front(), "Compiling package " + package_);
  // The trailing backslash of a search folder is doubled so that the closing
  // quote stays a quote for the Windows splitting rules.
  EXPECT_EQ(lines_.at(1), "\"" + compiler + "\" \"" + package_ + "\" -U\"" + root_ +
                              testing::NativePath("/lib/win64/release") + "\" -U\"64 bit;" + root_ +
                              "/source;..\\common\\\\\" -D\"WIN64_BUILD;RELEASE\" -LN\"" + (dir_ / "dcp") +
                              "\" -LE\"" + (dir_ / "bpl") + "\" -$D- -Q -U\"/src dir\" ");
  EXPECT_EQ(CompilerLines(), (std::vector<std::string>{
                                 "cwd=" + package_folder,
                                 "argv[0]=" + compiler,
                                 "argv[1]=" + package_,
                                 "argv[2]=-U" + root_ + testing::NativePath("/lib/win64/release"),
                                 "argv[3]=-U64 bit;" + root_ + "/source;..\\common\\",
                                 "argv[4]=-DWIN64_BUILD;RELEASE",
                                 "argv[5]=-LN" + (dir_ / "dcp"),
                                 "argv[6]=-LE" + (dir_ / "bpl"),
                                 "argv[7]=-$D-",
                                 "argv[8]=-Q",
                                 "argv[9]=-U/src dir",
                             }));
  EXPECT_EQ(lines_.back(), "Compilation success");
}

// Covers four endings with one .cfg file: success, a failing exit code, an exception from the
// output handler and a compiler that cannot start. After each of them the file must be back with
// its old content.
TEST_F(Compile, SetsTheConfigurationFileAsideWhateverTheOutcome) {
  const std::string cfg = ChangeFileExt(package_, ".cfg");
  WriteFile(cfg, "-DFROM_CFG\n");
  InstallCompiler("child_echo");
  // Makes the child finish its output with a file= line for each file in its working folder, which
  // shows the folder as it is during the compile.
  ScopedVariable list_files("QUAYSTONE_CHILD_LIST_DIR", "1");

  struct Case {
    const char* exit_code;
    bool compiled;
    const char* last_line;
  };
  for (const Case& c : {Case{"0", true, "Compilation success"}, Case{"2", false, "Compilation failure"}}) {
    lines_.clear();
    // The helper ends with this code. Zero has to give true and the success line, 2 has to give
    // false and the failure line.
    ScopedVariable exit_code("QUAYSTONE_CHILD_EXIT_CODE", c.exit_code);
    EXPECT_EQ(CompileWithEcho(), c.compiled);
    const std::vector<std::string> printed = CompilerLines();
    // While the compiler runs only the package source and the aside copy lie there.
    EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()),
              (std::vector<std::string>{"file=dxCoreRS25.cfg.aside1", "file=dxCoreRS25.dpk"}));
    EXPECT_EQ(lines_.back(), c.last_line);
    EXPECT_EQ(ReadFile(cfg), "-DFROM_CFG\n");
    // A copy left under this name would be taken by the next compile for the leftover of a killed
    // run.
    EXPECT_FALSE(FileExists(cfg + ".aside1"));
  }

  // An exception from the output handler passes, and the file is back.
  ide_->SetOutputCallback([](const std::string& line) {
    // The cwd= line is the child's first output, so the exception is thrown while the compile is
    // under way and the .cfg is still set aside.
    if (line.starts_with("cwd=")) throw Error("stopped by the handler");
  });
  EXPECT_THROW(CompileWithEcho(), Error);
  EXPECT_EQ(ReadFile(cfg), "-DFROM_CFG\n");

  // A compiler that cannot start is a failed compile, not an error. No
  // system starts it: it is no program, and it may not be executed.
  const std::string broken_compiler = root_ + testing::NativePath("/bin/dcc32.exe");
  WriteFile(broken_compiler, "not a program\n");
  fs::permissions(ToFsPath(broken_compiler), fs::perms::owner_read | fs::perms::owner_write);
  // The throwing handler is still installed at this point; without the recording one, lines_ would
  // stay empty after the clear.
  ide_->SetOutputCallback([this](const std::string& line) { lines_.push_back(line); });
  lines_.clear();
  EXPECT_FALSE(CompileWithEcho());
  // Package line, command line, the reason for the failed start, result line. This has to be an
  // ASSERT because the next checks index up to 3.
  ASSERT_EQ(lines_.size(), 4u);
  EXPECT_TRUE(lines_[2].starts_with("Cannot start " + broken_compiler + ": ")) << lines_[2];
  EXPECT_EQ(lines_[3], "Compilation failure");
  EXPECT_EQ(ReadFile(cfg), "-DFROM_CFG\n");
}

// A run killed during a compile leaves the .cfg under its aside name. The
// next compile of the package puts it back before the compiler runs, and says
// so; a .cfg written since is newer and is never replaced.
TEST_F(Compile, PutsBackTheConfigurationFileThatAKilledRunLeftAside) {
  const std::string cfg = ChangeFileExt(package_, ".cfg");
  InstallCompiler("child_echo");
  // The listing shows which aside names are in use while the compiler runs, something the files
  // left afterwards cannot tell.
  ScopedVariable list_files("QUAYSTONE_CHILD_LIST_DIR", "1");
  const std::string put_back =
      "Put back " + cfg + " from " + cfg + ".aside1, where a compile that did not end had set it aside";
  // Names .aside1 because in both cases that expect this note the older copy has that number.
  const std::string left_old = "Left " + cfg +
                               ".aside1 as it is: a compile that did not end set it aside, and " + cfg +
                               " has been written since";
  struct Case {
    const char* name;
    std::optional<std::string> cfg_before;   // the user's .cfg, if any
    // Index 0 is written as .aside1, index 1 as .aside2, so a higher number stands for a later
    // run.
    std::vector<std::string> asides_before;  // what the killed runs left, oldest first
    std::vector<std::string> notes;          // after the command line, before the compiler's lines
    std::vector<std::string> files_during;   // the package folder while the compiler runs
    std::string cfg_after;
    // Numbered the same way from .aside1. Numbers up to 3 beyond this list must not exist after
    // the compile.
    std::vector<std::string> asides_after;
  };
  // A copy that is put back is at once set aside again for the current compile, so it still shows
  // up in files_during. In the first case .aside1 goes back to .cfg and then becomes .aside1
  // again. In the second, .aside1 is occupied by the older copy, so the newer .cfg moves to
  // .aside2. In the third, .aside2 goes back and is reused while .aside1 stays.
  const Case cases[] = {
      {"only the aside copy",
       std::nullopt,
       {"-DKEPT\n"},
       {put_back},
       {"file=dxCoreRS25.cfg.aside1", "file=dxCoreRS25.dpk"},
       "-DKEPT\n",
       {}},
      {"a newer .cfg beside the aside copy",
       "-DNEWER\n",
       {"-DOLDER\n"},
       {left_old},
       {"file=dxCoreRS25.cfg.aside1", "file=dxCoreRS25.cfg.aside2", "file=dxCoreRS25.dpk"},
       "-DNEWER\n",
       {"-DOLDER\n"}},
      {"two killed runs: the later copy goes back",
       std::nullopt,
       {"-DOLDER\n", "-DNEWER\n"},
       {"Put back " + cfg + " from " + cfg + ".aside2, where a compile that did not end had set it aside",
        left_old},
       {"file=dxCoreRS25.cfg.aside1", "file=dxCoreRS25.cfg.aside2", "file=dxCoreRS25.dpk"},
       "-DNEWER\n",
       {"-DOLDER\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the .cfg and the copies of the previous case are removed
    // first. fs::remove returns false for a missing file and does not throw.
    fs::remove(ToFsPath(cfg));
    for (int number = 1; number <= 3; ++number) fs::remove(ToFsPath(cfg + ".aside" + std::to_string(number)));
    if (c.cfg_before) WriteFile(cfg, *c.cfg_before);
    for (std::size_t index = 0; index < c.asides_before.size(); ++index) {
      WriteFile(cfg + ".aside" + std::to_string(index + 1), c.asides_before[index]);
    }
    lines_.clear();

    EXPECT_TRUE(CompileWithEcho());

    // Signed, because it is added to an iterator below.
    const auto note_count = static_cast<std::ptrdiff_t>(c.notes.size());
    // Guards the indexing that follows: with one note there must be at least four lines, so that
    // index 3, the first compiler line, exists.
    ASSERT_GT(lines_.size(), 2 + c.notes.size());
    EXPECT_EQ(std::vector<std::string>(lines_.begin() + 2, lines_.begin() + 2 + note_count), c.notes);
    EXPECT_TRUE(lines_[2 + c.notes.size()].starts_with("cwd=")) << lines_[2 + c.notes.size()];
    // The notes are part of this range, so the folder listing is compared from the end, where the
    // child prints it.
    const std::vector<std::string> printed = CompilerLines();
    ASSERT_GE(printed.size(), c.files_during.size());
    EXPECT_EQ(std::vector<std::string>(printed.end() - static_cast<std::ptrdiff_t>(c.files_during.size()),
                                       printed.end()),
              c.files_during);
    EXPECT_EQ(ReadFile(cfg), c.cfg_after);
    for (std::size_t index = 0; index < 3; ++index) {
      const std::string aside = cfg + ".aside" + std::to_string(index + 1);
      if (index < c.asides_after.size()) {
        EXPECT_EQ(ReadFile(aside), c.asides_after[index]) << aside;
      } else {
        EXPECT_FALSE(FileExists(aside)) << aside;
      }
    }
  }
}

// The refusal goes by the file name: none of the three files exists, and the message still speaks
// of the kind of file. A .dproj is refused as well, although a compile reads one that lies beside
// the package.
TEST_F(Compile, RefusesWhatIsNoDelphiPackageSourceBeforeAnyCompilerRuns) {
  InstallCompiler("child_echo");
  for (const std::string& name :
       {dir_ / "pkgs/dxCore.dpr", dir_ / "pkgs/dxCore.dproj", dir_ / "pkgs/dxCore"}) {
    lines_.clear();
    try {
      ide_->CompileDelphiPackage(name, dir_ / "bpl", dir_ / "dcp", "");
      ADD_FAILURE() << name << " was compiled";
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), name + " not a Delphi package source file");
    }
    // The missing command line shows that the name was checked before a compiler was started.
    EXPECT_EQ(lines_, (std::vector<std::string>{"Compiling package " + name}));
  }
  // The extension in capitals is still a package source.
  const std::string upper = dir_ / "pkgs/UPPER.DPK";
  WriteFile(upper, "package UPPER;\nend.\n");
  EXPECT_TRUE(ide_->CompileDelphiPackage(upper, dir_ / "bpl", dir_ / "dcp", ""));
}

// The PropertyGroup element is not closed, so the XML cannot be parsed. The compile must stop with
// an error instead of going on without the project's options.
TEST_F(Compile, AMalformedProjectFileIsAnErrorNamingIt) {
  InstallCompiler("child_echo");
  const std::string project_file = ChangeFileExt(package_, ".dproj");
  WriteFile(project_file, "<Project><PropertyGroup></Project>");
  try {
    CompileWithEcho();
    ADD_FAILURE() << "compiled with a malformed project file";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(project_file), std::string::npos) << error.what();
  }
  // Just the package line: the project file is read before the command line is put together and
  // reported.
  EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(Compile, RefusesPathsWithADoubleQuote) {
  InstallCompiler("child_echo");
  const std::string quoted_folder = dir_ / "say \"x\"";
  const std::string quoted_package = quoted_folder + PathDelim + "dxCoreRS25.dpk";
  // Windows file systems refuse the name; the paths are refused all the same.
  std::error_code refused;
  // With an error code the call returns false where the name is not allowed, instead of throwing.
  // The temporary folder is new, so true means that the folder was created and the files can be
  // written.
  const bool quoted_files_exist = fs::create_directories(ToFsPath(quoted_folder), refused);
  if (quoted_files_exist) {
    WriteFile(quoted_package, "package dxCoreRS25;\nend.\n");
    WriteFile(ChangeFileExt(quoted_package, ".cfg"), "-Q\n");
  }
  struct Case {
    // The last member is the path that the error message has to name.
    std::string package, bpl, dcp, named;
  };
  // The quote stands in the package, the bpl folder and the dcp folder in turn, so each of the
  // three paths has to be checked on its own.
  const Case cases[] = {
      {quoted_package, dir_ / "bpl", dir_ / "dcp", quoted_package},
      {package_, quoted_folder, dir_ / "dcp", quoted_folder},
      {package_, dir_ / "bpl", quoted_folder, quoted_folder},
  };
  for (const Case& c : cases) {
    lines_.clear();
    try {
      ide_->CompileDelphiPackage(c.package, c.bpl, c.dcp, "");
      ADD_FAILURE() << "compiled with " << c.named;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("The path " + c.named + " holds a double quote"),
                std::string::npos)
          << error.what();
    }
    EXPECT_EQ(lines_.size(), 1u) << "no command line, no compiler run";
  }
  if (quoted_files_exist) {
    // The .cfg beside the refused package must still have its own name after the error.
    EXPECT_TRUE(FileExists(ChangeFileExt(quoted_package, ".cfg")));
  }
}

#ifdef QUAYSTONE_DCCSIM

// The compiler simulator in the IDE's bin folder, the IDE's own rtl.dcp in its
// run-time library folder, and output folders whose names hold blanks and
// letters outside ASCII.
class CompileWithSimulator : public Compile {
 protected:
  // The base SetUp has to run first, since it creates root_, the bin folder and ide_. Both
  // compiler names are taken afterwards, so InstallCompiler would throw for them in this fixture.
  void SetUp() override {
    Compile::SetUp();
    for (const char* name : {"dcc32.exe", "dcc64.exe"}) {
      fs::copy_file(QUAYSTONE_DCCSIM, ToFsPath(root_ + testing::NativePath("/bin/") + name));
    }
    for (const TJclBDSPlatform platform : {bpWin32, bpWin64}) {
      WriteFile(ide_->RuntimeLibraryFolder(platform) + "/rtl.dcp", "the IDE's own");
    }
    bpl_ = dir_ / "Public Documents/BPL ñ";
    dcp_ = dir_ / "Public Documents/DCP ñ";
    library_ = dir_ / "Library/RAD Studio 10.2";
    for (const std::string& folder : {bpl_, dcp_, library_}) fs::create_directories(ToFsPath(folder));
    // The unit that the contains clause of WritePackage names, placed beside the package source.
    WriteFile(dir_ / "pkgs dir/ñ/dxCore.pas", "unit dxCore;\ninterface\nimplementation\nend.\n");
  }

  // Replaces the package that the base fixture wrote. The directives go before the requires
  // clause, and the clause is given without keyword or semicolon: "rtl, dxGDIPlusRS25" becomes
  // "requires rtl, dxGDIPlusRS25;".
  void WritePackage(const std::string& requires_clause, const std::string& directives = "") {
    WriteFile(package_, "package dxCoreRS25;\n{$DESCRIPTION 'ExpressCore Library'}\n" + directives +
                            "\nrequires\n  " + requires_clause + ";\ncontains\n  dxCore;\nend.\n");
  }

  std::string Options() const {
    // The slash binds tighter than the plus, so dir_ / "pkgs dir/ñ" is a finished path before the
    // quotes are joined to it. The folders are quoted because they hold blanks.
    return " -$D- -$L- -$Y- -Q  -U\"" + dcp_ + "\" -U\"" + dir_ / "pkgs dir/ñ" + "\" -R\"" +
           dir_ / "pkgs dir/ñ" + "\"  -B -NU\"" + library_ + "\" -N0\"" + library_ + "\" ";
  }

  std::string bpl_;
  std::string dcp_;
  std::string library_;
};

TEST_F(CompileWithSimulator, WritesThePackageIntoTheIdesFoldersForEachPlatform) {
  WritePackage("rtl", "{$LIBSUFFIX AUTO}");
  struct Case {
    TJclBDSPlatform platform;
    const char* banner;
  };
  for (const Case& c : {Case{bpWin32, "Win32"}, Case{bpWin64, "Win64"}}) {
    // Each platform finds the IDE's rtl.dcp only in its own folder.
    fs::remove(ToFsPath(ide_->RuntimeLibraryFolder(c.platform == bpWin32 ? bpWin64 : bpWin32) + "/rtl.dcp"));
    // The previous pass deleted this file: the Win32 pass removes the Win64 copy, and the Win64
    // pass needs it again.
    WriteFile(ide_->RuntimeLibraryFolder(c.platform) + "/rtl.dcp", "the IDE's own");
    lines_.clear();
    ide_->SetDCC(c.platform == bpWin32 ? ide_->DCC32() : ide_->DCC64());

    EXPECT_TRUE(ide_->CompileDelphiPackage(package_, bpl_, dcp_, Options()));

    ASSERT_GE(lines_.size(), 5u);
    EXPECT_EQ(lines_[0], "Compiling package " + package_);
    EXPECT_TRUE(lines_[1].starts_with("\"" + root_ + testing::NativePath("/bin/dcc"))) << lines_[1];
    EXPECT_TRUE(lines_[2].starts_with(std::string("Embarcadero Delphi for ") + c.banner)) << lines_[2];
    EXPECT_TRUE(lines_[lines_.size() - 2].ends_with("bytes data.")) << lines_[lines_.size() - 2];
    EXPECT_EQ(lines_.back(), "Compilation success");
    // LIBSUFFIX AUTO adds 250 for this IDE version, so dxCoreRS25 becomes dxCoreRS25250.bpl. The
    // .dcp keeps the plain name.
    EXPECT_TRUE(FileExists(bpl_ + "/dxCoreRS25250.bpl"));
    EXPECT_TRUE(FileExists(dcp_ + "/dxCoreRS25.dcp"));
    EXPECT_TRUE(FileExists(library_ + "/dxCore.dcu"));

    // Registration names the very binary that the compiler wrote.
    if (c.platform == bpWin32) {
      ASSERT_TRUE(ide_->RegisterPackage(package_, bpl_, "ExpressCore Library"));
      ASSERT_EQ(ide_->IdePackages().Count(), 1);
      // RegisterPackage was given the source file, not the binary. The name it registers exists
      // only if the suffix was worked out as the compiler did, since no dxCoreRS25.bpl is written
      // here.
      EXPECT_TRUE(FileExists(ide_->IdePackages().PackageFileNames(0)))
          << ide_->IdePackages().PackageFileNames(0);
    }
  }
}

TEST_F(CompileWithSimulator, AMissingRequiredPackageFailsTheCompile) {
  WritePackage("rtl, dxGDIPlusRS25");
  EXPECT_FALSE(ide_->CompileDelphiPackage(package_, bpl_, dcp_, Options()));
  ASSERT_GE(lines_.size(), 4u);
  // The compiler's own message is the last line before the result line, hence the index from the
  // end.
  EXPECT_NE(lines_[lines_.size() - 2].find("Required package 'dxGDIPlusRS25' not found"), std::string::npos)
      << lines_[lines_.size() - 2];
  EXPECT_EQ(lines_.back(), "Compilation failure");
  // A failed compile must leave neither a binary nor a .dcp behind, not even a partial one.
  EXPECT_TRUE(fs::is_empty(ToFsPath(bpl_)));
  EXPECT_TRUE(fs::is_empty(ToFsPath(dcp_)));
}

TEST_F(CompileWithSimulator, TheCompilerDoesNotSeeTheConfigurationFile) {
  // The package stops the compile by itself if FROM_CFG is defined, and the .cfg written below is
  // the one place that defines it.
  WritePackage("rtl", "{$IFDEF FROM_CFG}{$MESSAGE FATAL 'the .cfg was read'}{$ENDIF}");
  const std::string cfg = ChangeFileExt(package_, ".cfg");
  WriteFile(cfg, "-DFROM_CFG\n");

  // Run directly in the package folder, the compiler reads the .cfg.
  ProcessCommand direct;
  direct.program = root_ + testing::NativePath("/bin/dcc32.exe");
  // The arguments are passed as a list, so paths with blanks need no quotes here.
  direct.arguments = {package_, "-U" + ide_->RuntimeLibraryFolder(bpWin32), "-LE" + bpl_, "-LN" + dcp_};
  direct.working_folder = ExtractFilePath(package_);
  std::string fatal;
  const ProcessResult result = RunProcess(direct, [&](const std::string& line, ProcessStream) {
    if (line.find("the .cfg was read") != std::string::npos) fatal = line;
  });
  // This is the control: it proves that the simulator does read a .cfg beside the package. Without
  // it, the success below could simply mean that the file has no effect.
  ASSERT_EQ(result.exit_code, 1);
  ASSERT_FALSE(fatal.empty());

  EXPECT_TRUE(ide_->CompileDelphiPackage(package_, bpl_, dcp_, Options()));
  EXPECT_EQ(ReadFile(cfg), "-DFROM_CFG\n");
  // No LIBSUFFIX directive this time, so the binary has the plain name without 250.
  EXPECT_TRUE(FileExists(bpl_ + "/dxCoreRS25.bpl"));
}

#endif

}  // namespace
}  // namespace quaystone
