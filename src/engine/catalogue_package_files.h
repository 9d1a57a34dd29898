#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/dx_profile.h"
#include "installations/installation.h"
#include "platform/file_read_ahead.h"

namespace quaystone {

// The package sources that building the IDE's component list reads, in the
// order that it reads them: the required, then the optional packages of each
// catalogue entry whose names are safe to use as file names.
std::vector<std::string> CataloguePackageFiles(const TDxProfile& Profile, const std::string& InstallFileDir,
                                               const TJclBorRADToolInstallation& IDE);

// Those files read ahead on a few threads while the list is built (none for
// a short list); the reads are handed over while the answer lives.
std::unique_ptr<FileReadAhead> ReadCataloguePackagesAhead(const TDxProfile& Profile,
                                                          const std::string& InstallFileDir,
                                                          const TJclBorRADToolInstallation& IDE);

}  // namespace quaystone
