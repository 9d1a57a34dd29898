#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "catalogue/dx_profile.h"

namespace quaystone {

// `profile show --json` and `search-new-packages --json`; src/cli/README.md
// describes their fields.
nlohmann::ordered_json ProfileDocument(const TDxProfile& profile);
nlohmann::ordered_json NewPackagesDocument(const std::string& install_file_dir,
                                           const std::vector<std::string>& packages);

}  // namespace quaystone
