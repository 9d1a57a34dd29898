#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "engine/dx_installer.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "util/file_listing.h"

namespace quaystone {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The base name of a package file name without extension: the IDE suffix of
// the Delphi and RAD Studio families ("D" or "RS" and digits) undone. Empty
// for a name of digits only.
std::string PackageBaseName(std::string name) {
  while (!name.empty() && IsDigit(name.back())) name.pop_back();
  if (name.empty()) return name;
  if (name.back() == 'D' || name.back() == 'd') {
    name.pop_back();
  } else if (name.size() >= 2 && SameText(name.substr(name.size() - 2), "RS")) {
    name.erase(name.size() - 2);
  }
  return name;
}

}  // namespace

void TDxInstaller::SearchNewPackages(std::vector<std::string>& List) const {
  List.clear();
  if (FInstallFileDir.empty()) return;
  std::vector<std::string> known;
  for (const auto& entry : FProfile->Components()) {
    for (const auto* list :
         {&entry->RequiredPackages(), &entry->OptionalPackages(), &entry->OutdatedPackages()}) {
      known.insert(known.end(), list->begin(), list->end());
    }
  }
  std::vector<std::string> files;
  FindFiles(IncludeTrailingPathDelimiter(FInstallFileDir) + "*.dpk", files, kAttrAnyFile, true, true);
  for (const std::string& file : files) {
    const std::string base_name = PackageBaseName(ChangeFileExt(ExtractFileName(file), ""));
    // A name of digits only leaves no base name: it names no package.
    if (base_name.empty()) continue;
    const bool is_known = std::any_of(known.begin(), known.end(),
                                      [&](const std::string& name) { return SameText(name, base_name); });
    if (!is_known) List.push_back(file);
  }
}

}  // namespace quaystone
