#include "engine/catalogue_package_files.h"

#include "catalogue/catalogue_names.h"

namespace quaystone {

std::vector<std::string> CataloguePackageFiles(const TDxProfile& Profile, const std::string& InstallFileDir,
                                               const TJclBorRADToolInstallation& IDE) {
  std::vector<std::string> files;
  for (const auto& entry : Profile.Components()) {
    const std::string& component_name = entry->ComponentName();
    if (!IsSafeComponentName(component_name)) continue;
    for (const std::vector<std::string>* base_names :
         {&entry->RequiredPackages(), &entry->OptionalPackages()}) {
      for (const std::string& base_name : *base_names) {
        if (!IsSafePackageBaseName(base_name)) continue;
        files.push_back(TDxProfile::GetPackageFullFileName(InstallFileDir, component_name, base_name, IDE));
      }
    }
  }
  return files;
}

std::unique_ptr<FileReadAhead> ReadCataloguePackagesAhead(const TDxProfile& Profile,
                                                          const std::string& InstallFileDir,
                                                          const TJclBorRADToolInstallation& IDE) {
  std::vector<std::string> files = CataloguePackageFiles(Profile, InstallFileDir, IDE);
  const unsigned threads = FileReadAhead::ThreadsFor(files.size());
  return std::make_unique<FileReadAhead>(std::move(files), threads);
}

}  // namespace quaystone
