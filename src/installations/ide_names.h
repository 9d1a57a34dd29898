#pragma once

#include <string>
#include <string_view>

#include "installations/installation_types.h"

namespace quaystone {

// The version number of an IDE's registry key name: "19.0" gives 19; a name
// whose part before the first dot is not a whole number gives 0.
int VersionNumberOfKeyName(std::string_view key_name);

// The short version tag: "d7", "c6", "cs1", "d25", "d37" ...
std::string VersionTag(TJclBorRADToolKind kind, int version);

// The display name, for example "Delphi 7", "RAD Studio 10.2", "Delphi 2007".
std::string DisplayName(TJclBorRADToolKind kind, int version, std::string_view key_name,
                        const TJclBorPersonalities& personalities);
// Whether DisplayName looks at the personalities for that IDE (RAD Studio 5,
// which is named Delphi 2007 or C++Builder 2007 when it has only one of them).
bool DisplayNameDependsOnPersonalities(TJclBorRADToolKind kind, int version);

// The vendor folder under which a RAD Studio version keeps its per-user files.
std::string BdsVendorFolder(int version);

}  // namespace quaystone
