#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/dx_profile.h"
#include "installations/installation.h"
#include "platform/file_read_ahead.h"

namespace quaystone {

// The package sources that building the IDE's component list reads, in the
// order that it reads them: the required, then the optional packages of each
// catalogue entry whose names are safe to use as file names; no more than
// most of them.
std::vector<std::string> CataloguePackageFiles(const TDxProfile& Profile, const std::string& InstallFileDir,
                                               const TJclBorRADToolInstallation& IDE,
                                               std::size_t most = SIZE_MAX);

// Those files that no earlier list building read, read ahead on a few threads
// while the list is built (none for a short list, nor when the first of them
// was read before); the reads are handed over while the answer lives.
std::unique_ptr<FileReadAhead> ReadCataloguePackagesAhead(const TDxProfile& Profile,
                                                          const std::string& InstallFileDir,
                                                          const TJclBorRADToolInstallation& IDE);

}  // namespace quaystone
