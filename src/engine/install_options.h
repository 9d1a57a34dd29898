#pragma once

#include "engine/installer_types.h"

namespace quaystone {

// Whether the IDE can do the option at all: the option tree shows the others
// as not supported, and the installer never stores them.
bool IDESupportsOption(const TJclBorRADToolInstallation& IDE, TDxInstallOption Option);

// The options to store when Value replaces Previous: Value less what the IDE
// cannot do. The 64-bit IDE's design packages link against the Win64
// run-time packages, so its option goes with the Win64 library: ticking it
// ticks the library too, and unticking the library unticks it.
TDxInstallOptions SupportedOptions(const TJclBorRADToolInstallation& IDE, TDxInstallOptions previous,
                                   TDxInstallOptions Value);

}  // namespace quaystone
