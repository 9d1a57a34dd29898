#pragma once

#include <optional>
#include <string>

#include "installations/installation.h"

namespace quaystone {

// An IDE's package output folders per platform, each asked of the IDE once
// (it reads its settings files for them): for a stretch of work that changes
// none of the settings they come from.
class PackageOutputFolders {
 public:
  explicit PackageOutputFolders(const TJclBorRADToolInstallation& ide) : ide_(ide) {}

  const std::string& Bpl(TJclBDSPlatform platform);
  const std::string& Dcp(TJclBDSPlatform platform);

 private:
  const TJclBorRADToolInstallation& ide_;
  std::optional<std::string> bpl_[3];  // by platform
  std::optional<std::string> dcp_[3];
};

// The folder from folders where there are some (a stretch of work that keeps
// them), else asked of the IDE.
std::string BplFolderOf(PackageOutputFolders* folders, const TJclBorRADToolInstallation& ide,
                        TJclBDSPlatform platform);
std::string DcpFolderOf(PackageOutputFolders* folders, const TJclBorRADToolInstallation& ide,
                        TJclBDSPlatform platform);

}  // namespace quaystone
