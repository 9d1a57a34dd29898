#pragma once

#include <string>
#include <string_view>

#include "installations/installation.h"

namespace quaystone {

// The full file names of one IDE's package sources below one installation
// file directory, as TDxProfile::GetPackageFullFileName gives them, with the
// parts that every package shares made once: a component list names hundreds.
class PackageSourceNames {
 public:
  PackageSourceNames(const std::string& InstallFileDir, const TJclBorRADToolInstallation& IDE);

  std::string FullFileName(std::string_view ComponentName, std::string_view PackageBaseName) const;

 private:
  std::string root_;       // the installation file directory with its trailing delimiter
  std::string suffix_;     // the IDE's part of a package name
  std::string extension_;  // of the IDE's package sources
};

}  // namespace quaystone
