#pragma once

#include "engine/dx_installer.h"

namespace quaystone {

enum class RunKind { Install, Uninstall };

// How many package steps (stop checks) a run over IDEArray takes: every
// catalogue package of every IDE for the uninstall that each IDE begins with,
// and for an install every package of each component to install; each for
// Win32 and for Win64, whether the step then compiles, removes or passes over.
int CountPackageSteps(TDxInstaller& installer, const TDxIDEArray& IDEArray, RunKind kind);

}  // namespace quaystone
