#pragma once

#include <string>

namespace quaystone {

// Writes the bytes of the program's resource res_name of type res_type (both
// matched ignoring case) unchanged to file_name, creating or replacing it.
// Raises an Error naming the resource when there is none, and one naming the
// file when it cannot be written.
void ExportResourceToFile(const std::string& file_name, const std::string& res_name,
                          const std::string& res_type);

}  // namespace quaystone
