/*
 * Lists the package source files that a catalogue names for an IDE, and starts reading ahead those
 * not yet in the package source cache. ReadCataloguePackagesAhead calls CataloguePackageFiles
 * twice: first for a single name, as a cheap probe of the cache, then for the full list if the
 * probe finds nothing cached.
 */
#include "engine/catalogue_package_files.h"

#include "catalogue/catalogue_names.h"
#include "catalogue/package_source_names.h"
#include "installations/cached_package_source.h"

namespace quaystone {

std::vector<std::string> CataloguePackageFiles(const TDxProfile& Profile, const std::string& InstallFileDir,
                                               const TJclBorRADToolInstallation& IDE, std::size_t most) {
  std::vector<std::string> files;
  const PackageSourceNames names(InstallFileDir, IDE);
  for (const auto& entry : Profile.Components()) {
    const std::string& component_name = entry->ComponentName();
    // An unsafe component name drops the whole entry with its packages, whereas an unsafe package
    // name further down drops that package alone.
    if (!IsSafeComponentName(component_name)) continue;
    for (const std::vector<std::string>* base_names :
         {&entry->RequiredPackages(), &entry->OptionalPackages()}) {
      for (const std::string& base_name : *base_names) {
        if (!IsSafePackageBaseName(base_name)) continue;
        // Tested before adding and after the name check, so skipped names do not count towards the
        // limit and a limit of 0 gives an empty list. With a limit of 1 the walk ends at the
        // second usable name.
        if (files.size() == most) return files;
        files.push_back(names.FullFileName(component_name, base_name));
      }
    }
  }
  return files;
}

std::unique_ptr<FileReadAhead> ReadCataloguePackagesAhead(const TDxProfile& Profile,
                                                          const std::string& InstallFileDir,
                                                          const TJclBorRADToolInstallation& IDE) {
  // The sources of a list built before are read again through the cache,
  // which opens them only to see whether they changed: naming them all would
  // cost more than the read-ahead saves.
  const std::vector<std::string> first = CataloguePackageFiles(Profile, InstallFileDir, IDE, 1);
  // The first file stands for the whole list here. A null answer means that no read-ahead runs, so
  // callers must allow for it.
  if (first.empty() || IsPackageSourceCached(first.front())) return nullptr;
  std::vector<std::string> files = CataloguePackageFiles(Profile, InstallFileDir, IDE);
  // Other files may be cached even though the first is not. Removing them before the threads are
  // counted sizes the read-ahead by the files really left to read.
  std::erase_if(files, [](const std::string& file) { return IsPackageSourceCached(file); });
  const unsigned threads = FileReadAhead::ThreadsFor(files.size());
  return std::make_unique<FileReadAhead>(std::move(files), threads);
}

}  // namespace quaystone
