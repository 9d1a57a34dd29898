#pragma once

#include <string>
#include <vector>

#include "sandbox/sandbox.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {

// The vendor's source tree for the built-in catalogue in folder: per component
// Sources/ with its units, forms and resources, and Packages/ with one package
// source per package and IDE of the sandbox.
void WriteVendorTree(const std::string& folder, const std::vector<IdeLayout>& layouts,
                     const SandboxOptions& options);

}  // namespace quaystone::sandbox_detail
