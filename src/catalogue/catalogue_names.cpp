#include "catalogue/catalogue_names.h"

#include <algorithm>

namespace quaystone {
namespace {

bool IsPathDelimiter(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool IsSafeComponentName(std::string_view Name) {
  // Without a delimiter the only part that can be ".." is the whole name.
  return std::none_of(Name.begin(), Name.end(), IsPathDelimiter) && Name != "..";
}

bool IsSafePackageBaseName(std::string_view Name) {
  const bool wildcard_or_drive = Name.find_first_of("*?:") != std::string_view::npos;
  return !wildcard_or_drive && IsSafeComponentName(Name);
}

std::string UnsafePackageNameText(std::string_view ComponentName, std::string_view PackageBaseName) {
  return "Skipping package \"" + std::string(PackageBaseName) + "\" of \"" + std::string(ComponentName) +
         "\": a package name must not hold a wildcard, a path delimiter, a drive colon or \"..\"";
}

}  // namespace quaystone
