#include "catalogue/catalogue_names.h"

#include <algorithm>

namespace quaystone {
namespace {

// Characters that a Windows file name cannot hold, the path delimiters among
// them, and ";", which separates the masks of one listing.
bool IsReservedCharacter(char c) {
  switch (c) {
    case '<':
    case '>':
    case ':':
    case '"':
    case '/':
    case '\\':
    case '|':
    case '?':
    case '*':
    case ';':
      return true;
    default:
      return static_cast<unsigned char>(c) < 0x20;
  }
}

}  // namespace

bool IsSafeComponentName(std::string_view Name) {
  if (Name.empty() || Name == "..") return false;
  if (Name.back() == '.' || Name.back() == ' ') return false;
  return std::none_of(Name.begin(), Name.end(), IsReservedCharacter);
}

bool IsSafePackageBaseName(std::string_view Name) { return IsSafeComponentName(Name); }

std::string UnsafePackageNameText(std::string_view ComponentName, std::string_view PackageBaseName) {
  return "Skipping package \"" + std::string(PackageBaseName) + "\" of \"" + std::string(ComponentName) +
         "\": a package name must be a Windows file name without \";\" (no wildcard, path delimiter, drive "
         "colon, < > | \" or control character) and must not end with a dot or a blank";
}

}  // namespace quaystone
