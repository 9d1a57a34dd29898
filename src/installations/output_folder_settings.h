#pragma once

#include <string>

#include "installations/installation.h"
#include "installations/settings_locations.h"

namespace quaystone {

// Where the user sets the BPL or DCP output folder of the IDE for platform,
// for a message that asks them to change it: the option file's properties and
// the registry value that the folder is read from, or what the IDE derives it
// from when it keeps none.
std::string DescribeOutputFolderSetting(const TJclBorRADToolInstallation& IDE, IdeSetting setting,
                                        TJclBDSPlatform Platform);

}  // namespace quaystone
