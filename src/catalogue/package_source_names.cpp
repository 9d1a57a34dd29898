/*
 * Builds paths made of the root, the component, the Packages folder and then base name, suffix and
 * extension run together. The constructor works out what depends only on the directory and the
 * IDE, so a FullFileName call just joins strings.
 */
#include "catalogue/package_source_names.h"

#include "catalogue/dx_profile.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kPackagesFolder = "Packages";

}  // namespace

PackageSourceNames::PackageSourceNames(const std::string& InstallFileDir,
                                       const TJclBorRADToolInstallation& IDE)
    : root_(IncludeTrailingPathDelimiter(InstallFileDir)),
      suffix_(TDxProfile::GetIDEVersionNumberStr(IDE)),
      extension_(IDE.PackageSourceFileExtension()) {}

std::string PackageSourceNames::FullFileName(std::string_view ComponentName,
                                             std::string_view PackageBaseName) const {
  std::string name;
  // The 2 stands for the two path delimiters, so the appends below fit without another allocation.
  name.reserve(root_.size() + ComponentName.size() + kPackagesFolder.size() + PackageBaseName.size() +
               suffix_.size() + extension_.size() + 2);
  name.append(root_).append(ComponentName).append(1, PathDelim).append(kPackagesFolder).append(1, PathDelim);
  name.append(PackageBaseName).append(suffix_).append(extension_);
  return name;
}

}  // namespace quaystone
