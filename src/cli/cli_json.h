#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/component_report.h"
#include "cli/ide_report.h"

namespace quaystone {

// The documents of `ides --json` and `components --json`; src/cli/README.md
// describes their fields, which stay stable.
nlohmann::ordered_json IDEsDocument(const std::vector<IDEDescription>& IDEs);
nlohmann::ordered_json ComponentsDocument(const std::string& install_file_dir, const std::string& version,
                                          const std::vector<IDEColumn>& columns);

// The document as printed: indented, and with a file name that is not valid
// UTF-8 (possible outside Windows) shown with replacement characters rather
// than failing.
std::string JsonText(const nlohmann::ordered_json& document);

}  // namespace quaystone
