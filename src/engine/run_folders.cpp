/*
 * Stops a run with an Error when a folder it would work in is not absolute, or when a library
 * folder is a link. The checks read settings and file attributes and change nothing, and the first
 * one to fail ends them. An install check tests its own directory, then goes through the whole
 * uninstall check, then looks for links among the library folders under its own directory.
 */
#include "engine/run_folders.h"

#include "base/error.h"
#include "engine/dx_installer.h"
#include "installations/output_folder_settings.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// Ends each message here, and holds as long as the checks run before the first change.
constexpr const char* kNothingChanged = " Nothing has been changed.";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void CheckOutputFolder(const TJclBorRADToolInstallation& IDE, IdeSetting Setting, TJclBDSPlatform Platform) {
  // Any Setting but BplOutputPath reads the DCP folder, so a further setting would need a case of
  // its own.
  const bool bpl = Setting == IdeSetting::BplOutputPath;
  const std::string folder = bpl ? IDE.GetBPLOutputPath(Platform) : IDE.GetDCPOutputPath(Platform);
  if (IsAbsolutePath(folder)) return;
  throw Error(std::string("The ") + (bpl ? "BPL" : "DCP") + " output folder of " + IDE.Name() + " for " +
              DxIDEPlatformNames[Platform] + " is " + Quoted(folder) +
              " after expansion, which is not an absolute folder: set it to one (it is read from " +
              DescribeOutputFolderSetting(IDE, Setting, Platform) + ")." + kNothingChanged);
}

void CheckOutputFolders(const TJclBorRADToolInstallation& IDE, TJclBDSPlatform Platform) {
  CheckOutputFolder(IDE, IdeSetting::BplOutputPath, Platform);
  CheckOutputFolder(IDE, IdeSetting::DcpOutputPath, Platform);
}

// The library folders under an installation directory, which the place text
// names (the setting that the directory comes from, and its value).
void CheckLibraryFolders(const TJclBorRADToolInstallation& IDE, const std::string& InstallDir, bool Win64,
                         const std::string& Place) {
  std::vector<std::string> folders = {TDxInstaller::GetInstallLibraryDir(InstallDir, nullptr, bpWin32),
                                      TDxInstaller::GetInstallSourcesDir(InstallDir),
                                      TDxInstaller::GetInstallLibraryDir(InstallDir, &IDE, bpWin32)};
  if (Win64) folders.push_back(TDxInstaller::GetInstallLibraryDir(InstallDir, &IDE, bpWin64));
  for (const std::string& folder : folders) {
    const auto attributes = GetFileAttributes(folder);
    // A folder without readable attributes, such as one not created yet, passes. The attributes
    // are a bit mask, so the link bit is tested apart from the others.
    if (!attributes || (*attributes & kAttrReparsePoint) == 0) continue;
    throw Error("The folder " + Quoted(folder) + " under " + Place +
                " is a symbolic link or junction: the run would delete and write through it in what it "
                "points at. Replace it with a real folder." +
                kNothingChanged);
  }
}

}  // namespace

void CheckUninstallFolders(const TJclBorRADToolInstallation& IDE) {
  const bool win64 = IDESupportsWin64(IDE);
  CheckOutputFolders(IDE, bpWin32);
  if (win64) CheckOutputFolders(IDE, bpWin64);
  const std::string install_dir = GetIDEEnvironmentVariable(IDE, "DXVCL");
  // An unset variable must leave here, before the test for an absolute path, or it could be
  // reported as a wrong one.
  if (install_dir.empty()) return;  // the uninstall touches no folder then
  const std::string place =
      "the IDE environment variable \"DXVCL\" of " + IDE.Name() + " (" + Quoted(install_dir) + ")";
  if (!IsAbsolutePath(install_dir)) {
    throw Error("The IDE environment variable \"DXVCL\" of " + IDE.Name() + " is " + Quoted(install_dir) +
                ", which is not an absolute folder: set it to the installation file directory of the last "
                "install by its full path, or delete it." +
                kNothingChanged);
  }
  CheckLibraryFolders(IDE, install_dir, win64, place);
}

void CheckInstallFolders(const TJclBorRADToolInstallation& IDE, const std::string& InstallFileDir,
                         bool Win64) {
  if (!IsAbsolutePath(InstallFileDir)) {
    throw Error("The installation file directory " + Quoted(InstallFileDir) +
                " is not an absolute folder: choose it by its full path." + kNothingChanged);
  }
  // Win64 is what this install builds, while the uninstall check asks the IDE what it supports.
  // With Win64 false on an IDE that supports it, the old directory's Win64 library folder is still
  // tested and the new one's is not.
  CheckUninstallFolders(IDE);
  CheckLibraryFolders(IDE, InstallFileDir, Win64,
                      "the installation file directory (" + Quoted(InstallFileDir) + ")");
}

}  // namespace quaystone
