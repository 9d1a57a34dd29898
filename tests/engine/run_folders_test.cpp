#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine_fixture.h"
#include "support/symbolic_links.h"

namespace quaystone::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

constexpr const char* kCore = "ExpressCore Library";
constexpr const char* kProfile =
    "[ExpressCore Library]\r\n"
    "RequiredPackages = dxCore, dcldxCore\r\n"
    "IsBase = 1\r\n";

// The process's current folder, for the length of one test: a relative
// folder would be taken from it.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : saved_(fs::current_path()) {
    fs::current_path(ToFsPath(folder));
  }
  ~CurrentFolder() { fs::current_path(saved_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path saved_;
};

// Folders that a run would delete in or write to, made empty, relative or
// links: the run stops before it changes anything, with an error that names
// the setting and its value, and neither the machine nor the user's files
// beside it change.
class RunFoldersTest : public EngineTest {
 protected:
  void SetUp() override {
    BuildMachine({{SandboxIde::RadStudio102, true, false, {}}, {SandboxIde::Delphi7, false, false, {}}});
    WriteProfile(kProfile);
    ForceDirectories(UserFolder());
    WriteFile(UserPath("notes.txt"), "the user's notes");
    CreateInstaller();
    d7_ = Ide("Delphi 7");
    rs102_ = Ide("RAD Studio 10.2");
    Installer().SetOptions(rs102_, {dxioAddBrowsingPath, dxioCompileWin64Library});
    SelectOnly(d7_, {kCore});
    SelectOnly(rs102_, {kCore});
  }

  std::string UserFolder() const { return Root() + "/user"; }
  std::string UserPath(std::string_view relative) const { return UserFolder() + "/" + std::string(relative); }

  // Runs the action, which must fail before any change, and answers its message.
  std::string FailingRun(const std::function<void()>& run) {
    const auto machine = MachineSnapshot();
    const auto user_files = FolderSnapshot(UserFolder());
    std::string message;
    try {
      run();
      ADD_FAILURE() << "the run did not stop";
    } catch (const Error& error) {
      message = error.what();
    }
    EXPECT_EQ(SnapshotChanges(machine, MachineSnapshot()), std::vector<std::string>{});
    EXPECT_EQ(SnapshotChanges(user_files, FolderSnapshot(UserFolder())), std::vector<std::string>{});
    EXPECT_EQ(Installer().State(), dxisNormal);
    return message;
  }

  // A sound IDE first, which must not be touched either.
  void RunOnBoth(bool install) {
    if (install) {
      Installer().Install({rs102_, d7_});
    } else {
      Installer().Uninstall({rs102_, d7_});
    }
  }

  void ExpectBothRunsRefused(const std::vector<std::string>& named) {
    for (const bool install : {true, false}) {
      const std::string message = FailingRun([&] { RunOnBoth(install); });
      for (const std::string& part : named) {
        EXPECT_THAT(message, HasSubstr(part)) << (install ? "install" : "uninstall");
      }
    }
  }

  TJclBorRADToolInstallation* d7_ = nullptr;
  TJclBorRADToolInstallation* rs102_ = nullptr;
};

// Each output folder that is empty or relative after expansion. The user's
// current folder holds files under the names that the run would delete
// there; the first IDE of the run is a sound one, which must not be touched
// either.
TEST_F(RunFoldersTest, EmptyOrRelativeOutputFoldersStopTheRunBeforeAnyChange) {
  struct Case {
    const char* value_name;
    const char* value;
    const char* setting_text;
  };
  const Case cases[] = {
      {"Package DPL Output", "", "BPL output folder"},
      {"Package DPL Output", "Bpl", "BPL output folder"},
      {"Package DPL Output", "$(NOSUCHVARIABLE)\\Bpl", "BPL output folder"},
      {"Package DCP Output", "", "DCP output folder"},
      {"Package DCP Output", "Bpl", "DCP output folder"},
  };
  WriteFile(Root() + "/cwd/Bpl/dxCoreD7.bpl", "the user's file in the current folder");
  WriteFile(Root() + "/cwd/Bpl/dxCoreD7.dcp", "the user's other file in the current folder");
  WriteFile(Root() + "/cwd/dxCoreD7.bpl", "the user's file beside it");
  const CurrentFolder current(Root() + "/cwd");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value_name) + " = \"" + c.value + "\"");
    const std::string saved = d7_->ConfigData().ReadString("Library", c.value_name);
    d7_->ConfigData().WriteString("Library", c.value_name, c.value);
    const auto cwd_files = FolderSnapshot(Root() + "/cwd");
    ExpectBothRunsRefused({c.setting_text, "Delphi 7", "\"" + std::string(c.value_name) + "\"",
                           "\"" + std::string(c.value) + "\""});
    EXPECT_EQ(SnapshotChanges(cwd_files, FolderSnapshot(Root() + "/cwd")), std::vector<std::string>{});
    d7_->ConfigData().WriteString("Library", c.value_name, saved);
  }
}

TEST_F(RunFoldersTest, ARelativeDXVCLStopsTheRunBeforeAnyChange) {
  WriteFile(Root() + "/cwd/Library/Delphi 7/user.txt", "the user's file in the current folder");
  WriteFile(Root() + "/cwd/Library/Sources/user.pas", "the user's unit in the current folder");
  const CurrentFolder current(Root() + "/cwd");
  SetIDEEnvironmentVariable(*d7_, "DXVCL", ".");
  const auto cwd_files = FolderSnapshot(Root() + "/cwd");
  ExpectBothRunsRefused({"\"DXVCL\"", "Delphi 7", "\".\""});
  EXPECT_EQ(SnapshotChanges(cwd_files, FolderSnapshot(Root() + "/cwd")), std::vector<std::string>{});
}

TEST_F(RunFoldersTest, ARelativeInstallationFileDirectoryStopsTheInstall) {
  const CurrentFolder current(MachinePath(""));
  Installer().SetInstallFileDir("DevExpress VCL");
  SelectOnly(d7_, {kCore});
  ASSERT_EQ((*Installer().GetComponents(d7_))[0]->State(), dxcsInstall);
  const std::string message = FailingRun([&] { Installer().Install({d7_}); });
  EXPECT_THAT(message, AllOf(HasSubstr("installation file directory"), HasSubstr("\"DevExpress VCL\"")));
}

// A folder of the library tree that is a link, under the installation file
// directory (where an install writes) or under "DXVCL" (where the uninstall
// deletes), pointing at the user's folder.
TEST_F(RunFoldersTest, ALinkedLibraryFolderStopsTheRunBeforeAnyChange) {
  if (!SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  WriteFile(UserPath("Delphi 7/user.txt"), "the user's file where the library folder would be");
  WriteFile(UserPath("Win64/user.txt"), "the user's file where the Win64 folder would be");
  const std::string vendor = Machine().vendor_folder;
  const std::string elsewhere = Root() + "/elsewhere";
  const char* folders[] = {"Library", "Library/Sources", "Library/Delphi 7", "Library/RAD Studio 10.2/Win64"};
  for (const bool install : {true, false}) {
    for (const char* folder : folders) {
      // The uninstall meets the links under "DXVCL", the install under both.
      const std::string base = install ? vendor : elsewhere;
      SCOPED_TRACE(std::string(install ? "install, " : "uninstall, ") + folder);
      if (!install) {
        SetIDEEnvironmentVariable(*d7_, "DXVCL", elsewhere);
        SetIDEEnvironmentVariable(*rs102_, "DXVCL", elsewhere);
      }
      const std::string link = base + "/" + folder;
      fs::remove_all(ToFsPath(base + "/Library"));
      ForceDirectories(ExtractFilePath(link));
      fs::create_directory_symlink(ToFsPath(UserFolder()), ToFsPath(link));
      const std::string message = FailingRun([&] { RunOnBoth(install); });
      EXPECT_THAT(message, AllOf(HasSubstr("\"" + link + "\""), HasSubstr("link")));
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(ToFsPath(link))));
      fs::remove(ToFsPath(link));
    }
  }
}

}  // namespace
}  // namespace quaystone::testing
