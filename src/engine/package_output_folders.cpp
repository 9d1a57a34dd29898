/*
 * Asks the IDE for a folder at the first call for a platform and answers later calls from memory,
 * so a change of the settings in between goes unnoticed.
 */
#include "engine/package_output_folders.h"

namespace quaystone {

const std::string& PackageOutputFolders::Bpl(TJclBDSPlatform platform) {
  std::optional<std::string>& folder = bpl_[platform];
  // The optional tells "not asked yet" from an empty answer, which is kept like any other.
  if (!folder) folder = ide_.GetBPLOutputPath(platform);
  return *folder;
}

const std::string& PackageOutputFolders::Dcp(TJclBDSPlatform platform) {
  std::optional<std::string>& folder = dcp_[platform];
  if (!folder) folder = ide_.GetDCPOutputPath(platform);
  return *folder;
}

std::string BplFolderOf(PackageOutputFolders* folders, const TJclBorRADToolInstallation& ide,
                        TJclBDSPlatform platform) {
  // Returned by value, so the result outlives folders.
  return folders ? folders->Bpl(platform) : ide.GetBPLOutputPath(platform);
}

std::string DcpFolderOf(PackageOutputFolders* folders, const TJclBorRADToolInstallation& ide,
                        TJclBDSPlatform platform) {
  return folders ? folders->Dcp(platform) : ide.GetDCPOutputPath(platform);
}

}  // namespace quaystone
