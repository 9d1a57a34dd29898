#pragma once

#include <string>

#include "ide/dx_ide.h"

namespace quaystone {

// The checks that a run makes on every IDE before its first change. A run
// deletes by mask in the BPL and DCP output folders and deletes or writes
// whole trees under the installation's Library folder; a folder that is empty
// or relative would be taken from the current folder (or the root), and a
// library folder that is a link would lead the deletes and copies to what it
// points at. Each raises an Error that names the setting and its value.

// What the uninstall of the IDE touches: its output folders for every platform
// it builds, and the library folders under its "DXVCL" directory.
void CheckUninstallFolders(const TJclBorRADToolInstallation& IDE);

// What an install into the IDE touches: all of the above, and the library
// folders under InstallFileDir (the Win64 one when Win64 is built).
void CheckInstallFolders(const TJclBorRADToolInstallation& IDE, const std::string& InstallFileDir,
                         bool win64);

}  // namespace quaystone
