// quaystone-sandbox, run as its executable the way a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalogue/dx_profile.h"
#include "ide/dx_ide.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry_file.h"
#include "support/symbolic_links.h"
#include "support/temp_dir.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct ToolRun {
  int exit_code = -1;
  std::vector<std::string> out;
  std::string err;
};

ToolRun RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder) {
  ProcessCommand command;
  command.Program = program;
  command.Arguments = arguments;
  command.WorkingFolder = folder;
  ToolRun run;
  const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
    if (stream == ProcessStream::StandardOutput) {
      run.out.push_back(line);
    } else {
      run.err += line + "\n";
    }
  });
  EXPECT_TRUE(result.Started) << result.Message;
  run.exit_code = result.ExitCode;
  return run;
}

ToolRun RunTool(const std::vector<std::string>& arguments) {
  return RunCommand(QUAYSTONE_SANDBOX_TOOL, arguments, {});
}

std::string Join(const std::string& folder, const std::string& name) {
  return IncludeTrailingPathDelimiter(folder) + name;
}

class SandboxToolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  }

  TempDir dir_;
};

TEST_F(SandboxToolTest, EvaluatedLinesPointQuaystoneAtTheSandbox) {
  // A relative folder whose name the shell would expand or split if the lines
  // were not quoted.
  const std::string name = "it's a $HOME `id` \"machine\"";
  const ToolRun run =
      RunCommand("sh",
                 {"-c", "eval \"$(\"$0\" \"$1\")\" && printf '%s\\n' \"$QUAYSTONE_REGISTRY\" \"$APPDATA\"",
                  QUAYSTONE_SANDBOX_TOOL, name},
                 dir_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string root = Join(dir_.path(), name);
  ASSERT_EQ(run.out,
            (std::vector<std::string>{Join(root, "registry.reg"), root + "/Users/user/AppData/Roaming"}))
      << run.err;
  EXPECT_NE(run.err.find("RAD Studio 10.2 (Win64, C++Builder)"), std::string::npos) << run.err;

  // The variables name a machine with the three standard IDEs.
  OverrideKnownFolder(KnownFolder::ApplicationData, run.out[1]);
  const auto registry = OpenRegistryFile(run.out[0]);
  const TDxIDEs ides(*registry);
  ASSERT_EQ(ides.Count(), 3);
  EXPECT_EQ(ides.Installations(0)->Name(), "Delphi 7");
  EXPECT_EQ(ides.Installations(1)->Name(), "RAD Studio XE2");
  EXPECT_EQ(ides.Installations(2)->Name(), "RAD Studio 10.2");
  EXPECT_TRUE(IDESupportsWin64(*ides.Installations(2)));
  EXPECT_TRUE(IDESupportsCppBuilder(*ides.Installations(2)));
  EXPECT_TRUE(DirectoryExists(Join(root, "DevExpress VCL")));
}

// Compiles, for Win32, every package of the catalogue's components up to
// ExpressLibrary (the libraries that the rest builds on) in build order (the
// required packages, then the optional ones), as an install does; answers the
// package names that failed.
std::vector<std::string> FailedCompiles(TJclBorRADToolInstallation& ide, const TDxProfile& profile,
                                        const std::string& vendor, const std::string& work,
                                        std::string& output) {
  const std::string sources = Join(work, "Sources");
  const std::string units = Join(work, "Units");
  const std::string bpl = ExcludeTrailingPathDelimiter(ide.GetBPLOutputPath(bpWin32));
  const std::string dcp = ExcludeTrailingPathDelimiter(ide.GetDCPOutputPath(bpWin32));
  for (const std::string& folder : {units, bpl, dcp}) WriteFile(Join(folder, ".keep"), "");
  std::vector<const TDxComponentProfile*> base_components;
  for (const auto& component : profile.Components()) {
    base_components.push_back(component.get());
    CopyFiles(Join(TDxProfile::GetComponentSourcesDir(vendor, component->ComponentName()), "*.*"), sources);
    if (component->ComponentName() == "ExpressLibrary") break;
  }
  const std::string extra = "-Q -B -U\"" + dcp + ";" + sources + "\" -NU\"" + units + "\"";
  ide.SetOutputCallback([&](const std::string& line) { output += line + "\n"; });
  std::vector<std::string> failed;
  for (bool required : {true, false}) {
    for (const TDxComponentProfile* component : base_components) {
      for (const std::string& base :
           required ? component->RequiredPackages() : component->OptionalPackages()) {
        const std::string source =
            TDxProfile::GetPackageFullFileName(vendor, component->ComponentName(), base, ide);
        if (!ide.CompileDelphiPackage(source, bpl, dcp, extra)) {
          failed.push_back(TDxProfile::GetPackageName(base, ide));
        }
      }
    }
  }
  return failed;
}

TEST_F(SandboxToolTest, FailMakesExactlyTheNamedPackagesFailToCompile) {
  const std::string root = dir_ / "machine";
  // A base name fails the package in every IDE, a package name (in any case)
  // only in the IDE of its suffix.
  const ToolRun run = RunTool(
      {root, "--ide", "xe2,10.2-win64-cpp", "--fail", "dcldxCore", "--fail=DCLdxHttpIndyRequestrs25"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  OverrideKnownFolder(KnownFolder::ApplicationData, root + "/Users/user/AppData/Roaming");
  OverrideKnownFolder(KnownFolder::Executable, dir_ / "exe");  // no Profile.ini there
  const TDxProfile profile;
  ASSERT_FALSE(profile.IsCustomProfile());
  const auto registry = OpenRegistryFile(Join(root, "registry.reg"));
  TDxIDEs ides(*registry);
  ASSERT_EQ(ides.Count(), 2);

  const std::vector<std::vector<std::string>> expected = {{"dcldxCoreRS16"},
                                                          {"dcldxCoreRS25", "dcldxHttpIndyRequestRS25"}};
  for (int i = 0; i < ides.Count(); ++i) {
    TJclBorRADToolInstallation& ide = *ides.Installations(i);
    SCOPED_TRACE(ide.Name());
    std::string output;
    const std::vector<std::string> failed =
        FailedCompiles(ide, profile, Join(root, "DevExpress VCL"), dir_ / ide.IDEVersionNumberStr(), output);
    EXPECT_EQ(failed, expected[static_cast<std::size_t>(i)]) << output;
    EXPECT_NE(output.find("Fatal: quaystone-sandbox --fail"), std::string::npos) << output;
  }
}

TEST_F(SandboxToolTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string folder = dir_ / "machine";
  struct Case {
    std::vector<std::string> arguments;
    const char* message_part;
  };
  const std::vector<Case> cases = {
      {{}, "name the folder"},
      {{folder, dir_ / "second"}, "one folder only"},
      {{folder, "--verbose"}, "\"--verbose\""},
      {{folder, "--ide"}, "--ide needs a value"},
      {{folder, "--ide", "d7,xe3"}, "\"xe3\""},
      {{folder, "--ide", "d7,"}, "empty entry"},
      {{folder, "--ide", "d7+win64"}, "Delphi 7"},
      {{folder, "--ide", "xe2+win32"}, "\"+win32\""},
      {{folder, "--ide", "10.2,d25"}, "RAD Studio 10.2 twice"},
      {{folder, "--ide", "d7", "--ide", "xe2"}, "--ide is given twice"},
      {{folder, "--fail", "cxNoSuchPackage"}, "\"cxNoSuchPackage\""},
      // The suffix of an IDE that the sandbox does not have.
      {{folder, "--ide", "10.2", "--fail", "cxGridD7"}, "\"cxGridD7\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_part);
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  ASSERT_FALSE(help.out.empty());
  EXPECT_EQ(help.out[0].rfind("Usage: quaystone-sandbox DIR", 0), 0u);
}

TEST_F(SandboxToolTest, NonEmptyFolderIsRefusedAndForceRebuildsOnlyWhatTheToolMade) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  // A user's folder is never touched, with or without --force.
  const std::string users_folder = dir_ / "documents";
  WriteFile(Join(users_folder, "letter.txt"), "dear");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{users_folder}, std::vector<std::string>{users_folder, "--force"}}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(users_folder + " is not empty"), std::string::npos) << run.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(users_folder), {}), 1);
  }

  const std::string root = dir_ / "machine";
  ASSERT_EQ(RunTool({root}).exit_code, 0);
  // What an install left, the user's own file beside the sandbox, and a link
  // that the record is made to list.
  const std::string installed = root + "/DevExpress VCL/Library/RS25/dxCoreRS25.dcu";
  WriteFile(installed, "compiled");
  WriteFile(Join(root, "notes.txt"), "mine");
  std::filesystem::create_directory_symlink(users_folder, Join(root, "link"));
  const std::string record = Join(root, ".quaystone-sandbox");
  WriteFile(record, ReadFile(record) + "link\n");

  const ToolRun refused = RunTool({root});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_TRUE(FileExists(installed));

  const ToolRun rebuilt = RunTool({root, "--force", "--ide", "d7"});
  ASSERT_EQ(rebuilt.exit_code, 0) << rebuilt.err;
  EXPECT_FALSE(FileExists(installed));
  EXPECT_EQ(ReadFile(Join(root, "notes.txt")), "mine");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Join(root, "link"))));
  EXPECT_EQ(ReadFile(Join(users_folder, "letter.txt")), "dear");
  const std::string registry_text = ReadFile(Join(root, "registry.reg"));
  EXPECT_NE(registry_text.find("Borland\\Delphi\\7.0"), std::string::npos);
  EXPECT_EQ(registry_text.find("Embarcadero\\BDS"), std::string::npos);

  // A record that names anything but an entry of the folder deletes nothing.
  WriteFile(record, ReadFile(record) + "../documents\n");
  const ToolRun bad_record = RunTool({root, "--force"});
  EXPECT_EQ(bad_record.exit_code, 2);
  EXPECT_NE(bad_record.err.find("\"../documents\""), std::string::npos) << bad_record.err;
  EXPECT_TRUE(FileExists(Join(users_folder, "letter.txt")));
  EXPECT_TRUE(FileExists(Join(root, "registry.reg")));
}

}  // namespace
}  // namespace quaystone
