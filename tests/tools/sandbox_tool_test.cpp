// quaystone-sandbox, run as its executable the way a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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
#include "tools/sandbox_tool_run.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

using testing::Join;
using testing::ReadFile;
using testing::RunTool;
using testing::SandboxToolTest;
using testing::TempDir;
using testing::ToolRun;
using testing::WriteFile;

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
  // Writing a file into each output folder is what makes the folder exist before the first
  // compile.
  for (const std::string& folder : {units, bpl, dcp}) WriteFile(Join(folder, ".keep"), "");
  std::vector<const TDxComponentProfile*> base_components;
  for (const auto& component : profile.Components()) {
    base_components.push_back(component.get());
    CopyFiles(Join(TDxProfile::GetComponentSourcesDir(vendor, component->ComponentName()), "*.*"), sources);
    // The break comes after the push and the copy, so ExpressLibrary itself still takes part.
    if (component->ComponentName() == "ExpressLibrary") break;
  }
  // The search path holds the dcp folder, where packages compiled earlier leave what later ones
  // require, and the copied sources. The quotes keep a path with spaces in one argument.
  const std::string extra = "-Q -B -U\"" + dcp + ";" + sources + "\" -NU\"" + units + "\"";
  // The callback writes into the caller's string by reference, so that string must outlive the
  // compiles made with it.
  ide.SetOutputCallback([&](const std::string& line) { output += line + "\n"; });
  std::vector<std::string> failed;
  // Two passes over the same components: the required packages of all of them come before the
  // first optional one. Swapping the two outer loops would finish one component before the next
  // and change the order of the result.
  for (bool required : {true, false}) {
    for (const TDxComponentProfile* component : base_components) {
      for (const std::string& base :
           required ? component->RequiredPackages() : component->OptionalPackages()) {
        const std::string source =
            TDxProfile::GetPackageFullFileName(vendor, component->ComponentName(), base, ide);
        // A failure is noted and the loop goes on, so the result lists the failed packages in
        // compile order, each with the IDE's suffix: base dcldxCore gives dcldxCoreRS16 or
        // dcldxCoreRS25.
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
  // Both overrides must stand before the profile is built; the assertion on IsCustomProfile() then
  // checks that the built-in catalogue was taken.
  OverrideKnownFolder(KnownFolder::ApplicationData, root + "/Users/user/AppData/Roaming");
  OverrideKnownFolder(KnownFolder::Executable, dir_ / "exe");  // no Profile.ini there
  const TDxProfile profile;
  ASSERT_FALSE(profile.IsCustomProfile());
  const auto registry = OpenRegistryFile(Join(root, "registry.reg"));
  TDxIDEs ides(*registry);
  // An ASSERT, because the loop below uses the IDE's number as an index into expected, which has
  // two entries.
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
    // Ties the failures to the option: a missing source or folder would make a package fail as
    // well.
    EXPECT_NE(output.find("Fatal: quaystone-sandbox --fail"), std::string::npos) << output;
  }
}

TEST_F(SandboxToolTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string folder = dir_ / "machine";
  struct Case {
    std::vector<std::string> arguments;
    const char* message_part;
  };
  // Exit code 2 is the same for all of these, so message_part proves that a case failed for its
  // own reason. The entry 10.2,d25 names one IDE in two ways: repeats are found by the IDE meant,
  // not by the spelling.
  const std::vector<Case> cases = {
      {{}, "name the folder"},
      {{folder, dir_ / "second"}, "one folder only"},
      {{folder, "--verbose"}, "\"--verbose\""},
      {{folder, "--ide"}, "--ide needs a value"},
      {{folder, "--ide", "d7,xe3"}, "\"xe3\""},
      {{folder, "--ide", "d7,"}, "empty entry"},
      {{folder, "--ide", "d7+win64"}, "Delphi 7"},
      {{folder, "--ide", "d10+cpp"}, "RAD Studio 2006"},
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
    // The help has the user eval this stream in a shell, so an error must leave nothing on it.
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
    // The cases share one folder name, so a case that made the folder would fail here and in those
    // after it.
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  ASSERT_FALSE(help.out.empty());
  // With position 0, rfind can match at the start only, which makes this a test for a prefix.
  EXPECT_EQ(help.out[0].rfind("Usage: quaystone-sandbox DIR", 0), 0u);
}

// The help reads as laid out: each option opens its line, the example is two
// whole commands, and no line is wider than a terminal.
TEST_F(SandboxToolTest, HelpKeepsItsLayout) {
  const ToolRun help = RunTool({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  const auto has_line = [&](std::string_view start) {
    return std::any_of(help.out.begin(), help.out.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  for (const std::string_view line :
       {"  eval \"$(quaystone-sandbox /tmp/machine)\"",
        "  quaystone-cli install --dir \"/tmp/machine/DevExpress VCL\" --win64 \\",
        "Options:", "  --ide LIST       ", "  --fail PACKAGE   ", "  --force          ",
        "  --help           ", "Exit codes:"})
    EXPECT_TRUE(has_line(line)) << line;
  // The size is counted in bytes, which equals the columns as long as the help is plain ASCII.
  for (const std::string& line : help.out) EXPECT_LE(line.size(), 80u) << line;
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
    // Still one entry, letter.txt: the refused run left neither a part of a sandbox nor a record
    // behind.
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
  // The record holds one entry to a line, so this line makes the tool take the link for its own.
  // The rebuild must then remove the link without following it into the user's folder.
  WriteFile(record, ReadFile(record) + "link\n");

  const ToolRun refused = RunTool({root});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_TRUE(FileExists(installed));

  // The rebuild asks for Delphi 7 alone, so that the registry text can show the earlier IDEs gone
  // and not just written again.
  const ToolRun rebuilt = RunTool({root, "--force", "--ide", "d7"});
  ASSERT_EQ(rebuilt.exit_code, 0) << rebuilt.err;
  // The unit goes although the tool did not write it, because it lies inside a folder of the
  // sandbox. The file notes.txt stays, being an entry of the root that the record does not list.
  EXPECT_FALSE(FileExists(installed));
  EXPECT_EQ(ReadFile(Join(root, "notes.txt")), "mine");
  // symlink_status looks at the link itself. Following the link would also answer false for one
  // that was left behind after its target had been deleted.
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
  // The bad line is the last of the record, so this file still being there shows that the entries
  // ahead of it were not deleted before the bad one was found.
  EXPECT_TRUE(FileExists(Join(root, "registry.reg")));
}

}  // namespace
}  // namespace quaystone
