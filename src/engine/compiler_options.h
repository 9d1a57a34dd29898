#pragma once

#include <string>

#include "engine/installer_types.h"

namespace quaystone {

// The folders that the extra compiler options name for one platform.
struct CompilerFolders {
  std::string dcp_output;      // the IDE's DCP output folder for the platform
  std::string shared_sources;  // the shared sources folder of the installation
  std::string library;        // the IDE's library folder for the platform
};

// The extra options handed to the compiler for one package build: unit search,
// output and alias switches, the native look and feel define, and the
// C++Builder outputs, as one text.
std::string BuildCompilerOptions(const CompilerFolders& Folders, const TDxInstallOptions& Options);

}  // namespace quaystone
