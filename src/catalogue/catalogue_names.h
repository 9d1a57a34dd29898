#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// A custom profile may come from anywhere, and the uninstall deletes with
// masks built from package base names ("BPL folder + name + .*"). A base name
// holding a wildcard, a path delimiter of either kind, a drive colon or a ".."
// part would reach other vendors' packages or files outside the output
// folders, so such a name takes no part in any file operation or IDE edit.
bool IsSafePackageBaseName(std::string_view Name);

// A component name names a folder of the installation file directory; one
// holding a path delimiter of either kind or a ".." part would lead out of it.
bool IsSafeComponentName(std::string_view Name);

// The log line of a step that passes over a package because of its name.
std::string UnsafePackageNameText(std::string_view ComponentName, std::string_view PackageBaseName);

}  // namespace quaystone
