#pragma once

#include <string>
#include <vector>

#include "sandbox/sandbox.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {

// Raises an Error for a component to leave out, or a package to fail, that
// the catalogue (for the IDEs of the layouts) does not have.
void CheckVendorTreeOptions(const std::vector<IdeLayout>& layouts, const SandboxOptions& options);

// The vendor's source tree for the built-in catalogue in folder: per component
// Sources/ with its units, forms and resources, and Packages/ with one package
// source per package and IDE of the sandbox; the options' failing packages
// carry a {$MESSAGE FATAL} line.
void WriteVendorTree(const std::string& folder, const std::vector<IdeLayout>& layouts,
                     const SandboxOptions& options);

}  // namespace quaystone::sandbox_detail
