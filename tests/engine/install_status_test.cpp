/*
 * Checks what InstallStatus reports for an IDE after complete runs, stopped runs and files deleted
 * by hand: whether it counts as installed, from which folder, which design packages are registered
 * and which path entries lead nowhere. Tests that need an earlier installation start from
 * InstallSelection, then change the machine and ask for a new status. Registered and StalePaths
 * flatten the result into strings, so that a whole list is compared at once, order included.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

const std::vector<std::string> kSelection = {"ExpressCore Library", "ExpressCommon Library",
                                             "ExpressGDI+ Library", "ExpressLibrary"};
// The core's package must stay first: one test marks the front entry as missing, another drops it
// after a stopped uninstall.
const std::vector<std::string> kDesignPackages = {"dcldxCoreRS25.bpl", "dclcxLibraryRS25.bpl",
                                                  "dcldxHttpIndyRequestRS25.bpl", "dcldxIconLibraryRS25.bpl"};

// The registered binaries' file names, with the list that holds each.
std::vector<std::string> Registered(const IdeInstallStatus& status) {
  std::vector<std::string> names;
  for (const RegisteredPackage& package : status.registered) {
    // The marks can stand together, "(x64)" before "missing"; a Win32 package whose file was
    // deleted reads "dcldxCoreRS25.bpl missing".
    names.push_back(ExtractFileName(package.bpl_file) + (package.ide == IdeBitness::Ide64 ? " (x64)" : "") +
                    (package.file_exists ? "" : " missing"));
  }
  return names;
}

std::vector<std::string> StalePaths(const IdeInstallStatus& status) {
  std::vector<std::string> entries;
  for (const LibraryPathEntry& entry : status.stale_paths) {
    entries.push_back(PathListName(entry.list) + " " + DxIDEPlatformNames[entry.platform] + " " +
                      entry.folder);
  }
  return entries;
}

class InstallStatusTest : public EngineTest {
 protected:
  // With these options the library folder goes into the search path and the sources into the
  // browsing path, each for Win32 and Win64: four entries in all, which the stale path counts rely
  // on.
  TJclBorRADToolInstallation* InstallSelection() {
    BuildMachine({{SandboxIde::RadStudio102, true, false, {}}});
    CreateInstaller();
    Installer().SetJobs(1);
    TJclBorRADToolInstallation* ide = Ide("RAD Studio 10.2");
    Installer().SetOptions(ide, {dxioAddBrowsingPath, dxioCompileWin64Library});
    SelectOnly(ide, kSelection);
    Installer().Install({ide});
    Recorder().Clear();
    return ide;
  }
};

// The base case: an IDE without any run gives an empty status, so what the other tests find comes
// from their own installs.
TEST_F(InstallStatusTest, NothingInstalledShowsNothing) {
  BuildMachine({{SandboxIde::RadStudio102, true, false, {}}});
  CreateInstaller();
  const IdeInstallStatus status = Installer().InstallStatus(Ide("RAD Studio 10.2"));
  EXPECT_FALSE(status.Installed());
  EXPECT_TRUE(status.registered.empty());
  EXPECT_TRUE(status.stale_paths.empty());
}

TEST_F(InstallStatusTest, AfterAnInstallItsFolderAndItsDesignPackages) {
  TJclBorRADToolInstallation* ide = InstallSelection();
  const IdeInstallStatus status = Installer().InstallStatus(ide);
  EXPECT_TRUE(status.Installed());
  EXPECT_EQ(status.install_dir, Machine().vendor_folder);
  EXPECT_TRUE(status.install_dir_exists);
  EXPECT_EQ(Registered(status), kDesignPackages);
  EXPECT_TRUE(status.stale_paths.empty());
}

// Files and folders deleted behind the tool's back.
TEST_F(InstallStatusTest, AMissingRegisteredFileAndPathEntriesOfAFolderThatIsGone) {
  TJclBorRADToolInstallation* ide = InstallSelection();
  std::filesystem::remove(ToFsPath(ide->GetBPLOutputPath(bpWin32) + NativePath("/dcldxCoreRS25.bpl")));
  std::filesystem::remove_all(ToFsPath(VendorPath("Library/RAD Studio 10.2")));
  const IdeInstallStatus status = Installer().InstallStatus(ide);
  // The registration outlives the file: the entry keeps its place in the list and is only marked.
  std::vector<std::string> registered = kDesignPackages;
  registered.front() += " missing";
  EXPECT_EQ(Registered(status), registered);
  const std::string library = VendorPath("Library/RAD Studio 10.2");
  // The Win64 folder lies inside the Win32 one, so removing a single folder makes two entries
  // stale.
  EXPECT_EQ(StalePaths(status),
            (std::vector<std::string>{"library search path Win32 " + library,
                                      "library search path Win64 " + library + NativePath("/Win64")}));
  // The sources folder is still there: its entries are not stale.
  std::filesystem::remove_all(ToFsPath(Machine().vendor_folder));
  EXPECT_FALSE(Installer().InstallStatus(ide).install_dir_exists);
  // The two browsing path entries of the sources join the two search path entries: 2 + 2 = 4.
  EXPECT_EQ(Installer().InstallStatus(ide).stale_paths.size(), 4u);
}

// An uninstall stopped after its first package: the registration of that one
// is gone, "DXVCL" and the paths are still there.
TEST_F(InstallStatusTest, AfterAStoppedUninstallTheRestIsStillInstalled) {
  TJclBorRADToolInstallation* ide = InstallSelection();
  Installer().SetOptions(ide, {});
  // Stop is called from inside the progress callback at the first "Unregistration ok", so exactly
  // one design package is taken out before the run ends in SilentAbort.
  Recorder().on_state_text = [&](const std::string& text) {
    if (text == "Unregistration ok") Installer().Stop();
  };
  SelectOnly(ide, {});
  EXPECT_THROW(Installer().Uninstall({ide}), SilentAbort);
  const IdeInstallStatus status = Installer().InstallStatus(ide);
  EXPECT_TRUE(status.Installed());
  EXPECT_EQ(Registered(status), std::vector<std::string>(kDesignPackages.begin() + 1, kDesignPackages.end()));
  // The stop comes before the library folders are removed, so the path entries still lead to
  // existing folders.
  EXPECT_TRUE(status.stale_paths.empty());
}

// An install stopped at its first compile after the uninstall it starts
// with: the earlier installation is gone, "DXVCL" with it, and what it
// compiled before the stop is registered.
TEST_F(InstallStatusTest, AfterAStoppedInstallNotInstalledButPackagesRegistered) {
  TJclBorRADToolInstallation* ide = InstallSelection();
  // The whole text is compared, so the "Unregistration ok" lines of the uninstall at the start do
  // not trigger the stop; the first registration of the new run does, and that is the core's.
  Recorder().on_state_text = [&](const std::string& text) {
    if (text == "Registration ok") Installer().Stop();
  };
  EXPECT_THROW(Installer().Install({ide}), SilentAbort);
  const IdeInstallStatus status = Installer().InstallStatus(ide);
  // A registered package alone does not make the IDE count as installed.
  EXPECT_FALSE(status.Installed());
  EXPECT_EQ(Registered(status), std::vector<std::string>{"dcldxCoreRS25.bpl"});
}

// The 64-bit IDE's own list holds the Win64 design package.
TEST_F(InstallStatusTest, BothIdesListsAreRead) {
  BuildMachine({DefaultSandboxIde(SandboxIde::RadStudio12)});
  CreateInstaller();
  Installer().SetJobs(1);
  TJclBorRADToolInstallation* ide = Installer().IDEs().Installations(0);
  Installer().SetOptions(ide, {dxioCompileWin64Library, dxioInstallTo64BitIDE});
  SelectOnly(ide, {"ExpressCore Library"});
  Installer().Install({ide});
  const IdeInstallStatus status = Installer().InstallStatus(ide);
  // The version suffix is taken from TDxProfile, and both lists hold the same file name: only the
  // "(x64)" mark tells the two registrations apart.
  const std::string name = "dcldxCore" + TDxProfile::GetPackageName("", *ide) + ".bpl";
  EXPECT_EQ(Registered(status), (std::vector<std::string>{name, name + " (x64)"}));
}

}  // namespace
}  // namespace quaystone::testing
