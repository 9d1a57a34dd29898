#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalogue/dx_profile.h"
#include "engine_fixture.h"
#include "platform/file_attributes.h"
#include "support/symbolic_links.h"

namespace quaystone::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCore = "ExpressCore Library";
constexpr const char* kProfile =
    "[ExpressCore Library]\r\n"
    "RequiredPackages = dxCore, dcldxCore\r\n"
    "IsBase = 1\r\n";

bool IsSymlink(const std::string& path) { return fs::is_symlink(fs::symlink_status(ToFsPath(path))); }

// Links in every place that an install or an uninstall deletes from or writes
// into, all pointing at a folder of the user's own files outside the machine's
// folders. No run may change a byte of those files, and every link that a run
// meets is gone or replaced by a file of its own afterwards.
class LinkTrapsTest : public EngineTest {
 protected:
  void SetUp() override {
    BuildMachine({{SandboxIde::RadStudio102, true, true, {}}});
    WriteProfile(kProfile);
    WriteFile(UserPath("notes.txt"), "the user's notes");
    WriteFile(UserPath("locked.txt"), "the user's read-only file");
    SetFileAttributes(UserPath("locked.txt"), kAttrReadOnly);
    WriteFile(UserPath("project/unit1.pas"), "unit Unit1; end.");
    TDxInstaller& installer = CreateInstaller();
    ide_ = Ide("RAD Studio 10.2");
    installer.SetOptions(ide_, {dxioAddBrowsingPath, dxioCompileWin64Library, dxioInstallToCppBuilder});
    SelectOnly(ide_, {kCore});
    suffix_ = RadStudio102Facts().suffix;
  }

  std::string UserPath(std::string_view relative) const { return Root() + "/user/" + std::string(relative); }
  std::string UserFolder() const { return Root() + "/user"; }
  std::string Library(TJclBDSPlatform platform) const {
    return TDxInstaller::GetInstallLibraryDir(Machine().vendor_folder, ide_, platform);
  }
  std::string SharedSources() const { return TDxInstaller::GetInstallSourcesDir(Machine().vendor_folder); }
  std::string ComponentSources() const {
    return TDxProfile::GetComponentSourcesDir(Machine().vendor_folder, kCore);
  }
  std::string OptionFile() const { return AsRADStudio(*ide_)->EnvOptionsFileName(); }

  // A link that the next run has to meet: it must be gone or replaced after it.
  void Plant(const std::string& link, const std::string& target) {
    ForceDirectories(ExtractFilePath(link));
    std::error_code ignored;
    fs::remove(ToFsPath(link), ignored);
    if (fs::is_directory(ToFsPath(target))) {
      fs::create_directory_symlink(ToFsPath(target), ToFsPath(link));
    } else {
      fs::create_symlink(ToFsPath(target), ToFsPath(link));
    }
    met_.push_back(link);
  }

  // Moves a settings file among the user's files and leaves a link in its place.
  void PlantSettingsFile(const std::string& file, std::string_view user_name) {
    const std::string kept = UserPath(user_name);
    ForceDirectories(ExtractFilePath(kept));
    fs::rename(ToFsPath(file), ToFsPath(kept));
    Plant(file, kept);
  }

  // Links in the package output folders under the names that an uninstall
  // deletes by mask, to files, a read-only file and a folder.
  void PlantInOutputFolders() {
    for (TJclBDSPlatform platform : {bpWin32, bpWin64}) {
      const std::string bpl = IncludeTrailingPathDelimiter(ide_->GetBPLOutputPath(platform));
      const std::string dcp = IncludeTrailingPathDelimiter(ide_->GetDCPOutputPath(platform));
      Plant(bpl + "dxCore" + suffix_ + ".bpl", UserPath("notes.txt"));
      Plant(bpl + "dcldxCore" + suffix_ + ".lib", UserPath("locked.txt"));
      Plant(bpl + "dxCore" + suffix_ + ".map", UserFolder());
      Plant(dcp + "dxCore" + suffix_ + ".dcp", UserPath("notes.txt"));
      Plant(dcp + "dcldxCore" + suffix_ + ".bpi", UserPath("locked.txt"));
    }
  }

  void PlantSettingsFiles(std::string_view round) {
    const std::string prefix = std::string(round) + "/";
    PlantSettingsFile(OptionFile(), prefix + "EnvOptions.proj");
    Plant(OptionFile() + ".bak", UserPath("notes.txt"));
    PlantSettingsFile(Machine().registry_file, prefix + "registry.reg");
  }

  void ExpectNoLinkFollowed(const std::map<std::string, std::string>& user_files) {
    EXPECT_EQ(SnapshotChanges(user_files, FolderSnapshot(UserFolder())), std::vector<std::string>{});
    EXPECT_EQ(GetFileAttributes(UserPath("locked.txt")), kAttrReadOnly);
    for (const std::string& link : met_) EXPECT_FALSE(IsSymlink(link)) << link;
    met_.clear();
  }

  TJclBorRADToolInstallation* ide_ = nullptr;
  std::string suffix_;
  std::vector<std::string> met_;
};

TEST_F(LinkTrapsTest, InstallAndUninstallNeverWriteOrDeleteThroughALink) {
  if (!testing::SymbolicLinksWork()) GTEST_SKIP() << "this system cannot create symbolic links";
  // Before the install: the copies' and the compiler's destinations hold
  // links under the names of the files they write, and the vendor's Sources
  // folder itself holds a link that the copy reads through (it stays: the
  // vendor tree is not the run's).
  fs::create_symlink(ToFsPath(UserPath("notes.txt")), ToFsPath(ComponentSources() + "/linked.inc"));
  const std::string library32 = IncludeTrailingPathDelimiter(Library(bpWin32));
  const std::string library64 = IncludeTrailingPathDelimiter(Library(bpWin64));
  const std::string sources = IncludeTrailingPathDelimiter(SharedSources());
  for (const auto& entry : fs::directory_iterator(ToFsPath(ComponentSources()))) {
    const std::string name = FromFsPath(entry.path().filename());
    Plant(sources + name, UserPath("notes.txt"));
    const std::string extension = LowerCase(ExtractFileExt(name));
    if (extension == ".dfm" || extension == ".res") {
      Plant(library32 + name, UserPath("locked.txt"));
      Plant(library64 + name, UserPath("notes.txt"));
    }
  }
  // The compiler's outputs: units and headers in the library folders,
  // objects in the DCP folder (no uninstall mask reaches those).
  for (const std::string& library : {library32, library64}) {
    Plant(library + "dxCore.dcu", UserPath("notes.txt"));
    Plant(library + "dxCore.hpp", UserPath("locked.txt"));
  }
  Plant(IncludeTrailingPathDelimiter(ide_->GetDCPOutputPath(bpWin32)) + "dxCore.obj", UserPath("notes.txt"));
  PlantInOutputFolders();
  PlantSettingsFiles("before install");
  const std::map<std::string, std::string> user_files = FolderSnapshot(UserFolder());

  Installer().Install({ide_});

  EXPECT_NE(Installer().State(), dxisError);
  ExpectNoLinkFollowed(user_files);
  EXPECT_EQ(ReadFile(sources + "linked.inc"), "the user's notes");
  EXPECT_TRUE(IsSymlink(ComponentSources() + "/linked.inc"));
  EXPECT_TRUE(FileExists(IncludeTrailingPathDelimiter(ide_->GetBPLOutputPath(bpWin32)) + "dxCore" + suffix_ +
                         ".bpl"));
  EXPECT_NE(OptionFileText(ide_).find(Library(bpWin32)), std::string::npos);
  EXPECT_NE(RegistryText().find("dcldxCore" + suffix_ + ".bpl"), std::string::npos);

  // Before the uninstall: links in the output folders again, and in the
  // folders that it deletes whole, to files and to the user's folders.
  PlantInOutputFolders();
  for (const std::string& folder : {library32, library64, sources}) {
    Plant(folder + "notes.txt", UserPath("notes.txt"));
    Plant(folder + "locked.dcu", UserPath("locked.txt"));
    Plant(folder + "user", UserFolder());
    Plant(folder + "project", UserPath("project"));
  }
  PlantSettingsFiles("before uninstall");
  const std::map<std::string, std::string> user_files_now = FolderSnapshot(UserFolder());

  Installer().Uninstall({ide_});

  EXPECT_NE(Installer().State(), dxisError);
  ExpectNoLinkFollowed(user_files_now);
  EXPECT_FALSE(fs::exists(fs::symlink_status(ToFsPath(SharedSources()))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(ToFsPath(Library(bpWin32)))));
  EXPECT_EQ(OptionFileText(ide_).find(Library(bpWin32)), std::string::npos);
  EXPECT_EQ(RegistryText().find("dcldxCore" + suffix_ + ".bpl"), std::string::npos);
}

}  // namespace
}  // namespace quaystone::testing
