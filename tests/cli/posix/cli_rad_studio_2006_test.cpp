/*
 * Installs one component on a machine whose only IDE is Borland Developer Studio 2006, then
 * uninstalls it again. The test checks that the package files land in the projects folder and are
 * registered from there, and that the uninstall brings the registry text back and leaves no file
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"

namespace quaystone::testing {
namespace {

// Borland Developer Studio 2006 keeps its package outputs as
// $(BDSPROJECTSDIR)\Bpl; on a machine whose user set no projects folder of
// their own that is the documents folder's "Borland Studio Projects".
class CliRadStudio2006Test : public CliSandboxTest {
 protected:
  // The base SetUp is not called, so this machine is the one the test runs on.
  void SetUp() override {
    SandboxOptions options;
    options.ides = {DefaultSandboxIde(SandboxIde::RadStudio2006)};
    BuildMachine(options);
  }
  std::string ProjectsBpl() const { return sandbox_.documents_folder + "/Borland Studio Projects/Bpl"; }
};

TEST_F(CliRadStudio2006Test, InstallsIntoTheProjectsFolderAndUninstallLeavesNothing) {
  const CliResult ides = Cli({"ides"});
  ASSERT_EQ(ides.exit_code, ExitDone) << ides.err;
  EXPECT_NE(ides.out.find("Borland Developer Studio 2006"), std::string::npos) << ides.out;
  // Taken before the install, as the uninstall must lead back to exactly this text.
  const std::string registry_before = RegistryText();

  const CliResult install = Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library"});
  ASSERT_EQ(install.exit_code, ExitDone) << install.err << install.out;
  EXPECT_EQ(std::count(install.out_lines.begin(), install.out_lines.end(), "Error."), 0) << install.out;
  for (const char* file : {"/dxCoreRS10.bpl", "/dcldxCoreRS10.bpl", "/dxCoreRS10.dcp"}) {
    EXPECT_TRUE(FileExists(ProjectsBpl() + file)) << ProjectsBpl() + file << "\n" << install.out;
  }
  EXPECT_NE(RegistryText().find("\"" + ProjectsBpl() + "/dcldxCoreRS10.bpl\"="), std::string::npos)
      << RegistryText();

  const CliResult uninstall = Cli({"uninstall", "--all"});
  ASSERT_EQ(uninstall.exit_code, ExitDone) << uninstall.err << uninstall.out;
  EXPECT_EQ(RegistryText(), registry_before);
  // The iterator throws if the folder is gone, so the folder itself has to outlive the uninstall.
  // Empty subfolders pass, since only regular files count as leftovers.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ProjectsBpl())) {
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
  }
}

}  // namespace
}  // namespace quaystone::testing
