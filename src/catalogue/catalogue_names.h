#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// A custom profile may come from anywhere, and the uninstall deletes with
// masks built from package base names ("BPL folder + name + .*"). A base name
// holding a wildcard, a ";" (which the listing takes for the start of another
// mask), a path delimiter of either kind, a drive colon or a ".." part would
// reach other vendors' packages or files outside the output folders, so such
// a name takes no part in any file operation or IDE edit. So does a name that
// Windows cannot hold as a file name (control characters, < > | "), whose
// wildcards "<", ">" and '"' its listing honours, or one ending with a dot or
// a blank, which Windows strips and so names another file.
bool IsSafePackageBaseName(std::string_view Name);

// A component name names a folder of the installation file directory; one
// holding a path delimiter of either kind or a ".." part would lead out of it,
// and one that is no Windows file name (by the rules above) names no folder
// of its own.
bool IsSafeComponentName(std::string_view Name);

// The log line of a step that passes over a package because of its name.
std::string UnsafePackageNameText(std::string_view ComponentName, std::string_view PackageBaseName);

}  // namespace quaystone
