#pragma once

#include <string>

#include "engine/installer_types.h"

namespace quaystone {

// The folders that the extra compiler options name for one platform.
struct TCompilerFolders {
  std::string DcpOutput;      // the IDE's DCP output folder for the platform
  std::string SharedSources;  // the shared sources folder of the installation
  std::string Library;        // the IDE's library folder for the platform
};

// The extra options handed to the compiler for one package build: unit search,
// output and alias switches, the native look and feel define, and the
// C++Builder outputs, as one text.
std::string BuildCompilerOptions(const TCompilerFolders& Folders, const TDxInstallOptions& Options);

}  // namespace quaystone
