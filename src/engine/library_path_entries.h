#pragma once

#include <string>
#include <vector>

#include "engine/installer_types.h"
#include "ide/dx_ide.h"

namespace quaystone {

// One folder that a run adds to, or takes out of, one of an IDE's path lists
// for one platform.
struct LibraryPathEntry {
  IdeSetting list = IdeSetting::LibrarySearchPath;
  std::string folder;
  TJclBDSPlatform platform = bpWin32;
};

// The entries that an install from install_file_dir adds to the IDE, in the
// order it adds them: the library folders to the search path, the shared
// sources to the browsing path (or the search path without
// dxioAddBrowsingPath), each also to the matching C++ list where the
// C++Builder option and personality cover the platform.
std::vector<LibraryPathEntry> InstallPathEntries(const TJclBorRADToolInstallation& IDE,
                                                 const TDxInstallOptions& options,
                                                 const std::string& install_file_dir);

// The entries that the uninstall of the installation in install_dir takes out
// of the IDE, in order, whatever the options of the install were.
std::vector<LibraryPathEntry> UninstallPathEntries(const TJclBorRADToolInstallation& IDE,
                                                   const std::string& install_dir);

// The entries that the IDE's lists hold, looked for in order as the removals
// take them out (the same folder named twice is found once).
std::vector<LibraryPathEntry> PathEntriesPresent(const TJclBorRADToolInstallation& IDE,
                                                 const std::vector<LibraryPathEntry>& entries);

void AddPathEntry(TJclBorRADToolInstallation& IDE, const LibraryPathEntry& entry);
void RemovePathEntry(TJclBorRADToolInstallation& IDE, const LibraryPathEntry& entry);

// "library search path", "library browsing path", "C++ library path", "C++ browsing path".
std::string PathListName(IdeSetting list);

}  // namespace quaystone
