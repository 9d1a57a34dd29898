#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "engine/install_status.h"

namespace quaystone {

// One IDE's install status with its index as `ides` lists it.
struct IndexedStatus {
  int index = 0;
  IdeInstallStatus status;
};

// `status`: per IDE, where the library was installed from, the registered
// packages of the catalogue, registered files that are missing and path
// entries whose folder is gone.
void WriteStatusText(std::ostream& out, const std::vector<IndexedStatus>& statuses);
// `status --json`; src/cli/README.md describes its fields.
nlohmann::ordered_json StatusDocument(const std::vector<IndexedStatus>& statuses);

// "Known Packages", or "Known Packages x64" for the 64-bit IDE.
const char* PackageListName(IdeBitness ide);

}  // namespace quaystone
