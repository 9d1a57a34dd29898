#pragma once

#include <string>
#include <vector>

#include "engine/library_path_entries.h"
#include "ide/dx_ide.h"

namespace quaystone {

// A package of the catalogue that one of the IDE's lists holds.
struct RegisteredPackage {
  std::string component;
  std::string bpl_file;
  IdeBitness ide = IdeBitness::Ide32;  // "Known Packages", or the 64-bit IDE's "Known Packages x64"
  bool file_exists = false;
};

// What is installed in one IDE, as the machine stands.
struct IdeInstallStatus {
  TJclBorRADToolInstallation* ide = nullptr;
  std::string install_dir;  // "DXVCL": where the last install took the library from; empty when none
  bool install_dir_exists = false;
  std::vector<RegisteredPackage> registered;
  // Entries that an install from install_dir puts into the IDE's lists and
  // whose folder no longer exists.
  std::vector<LibraryPathEntry> stale_paths;

  bool Installed() const { return !install_dir.empty(); }
};

}  // namespace quaystone
