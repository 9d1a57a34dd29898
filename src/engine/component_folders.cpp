/*
 * Looks for component folders one level around a chosen folder, applying one shared test to the
 * parent first, then to the sub-folders.
 */
#include "engine/component_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "catalogue/catalogue_names.h"
#include "platform/paths.h"

namespace quaystone {

bool HoldsCatalogueComponents(const TDxProfile& Profile, const std::string& Dir) {
  return std::any_of(Profile.Components().begin(), Profile.Components().end(), [&](const auto& entry) {
    const std::string& name = entry->ComponentName();
    // The name check runs first, so a rejected name is not joined to a path.
    return IsSafeComponentName(name) && DirectoryExists(TDxProfile::GetComponentDir(Dir, name));
  });
}

std::string FindComponentsFolderNear(const TDxProfile& Profile, const std::string& Dir) {
  const std::filesystem::path folder = ToFsPath(Dir);
  const std::filesystem::path parent = folder.parent_path();
  // A root path is its own parent, hence the comparison.
  if (!parent.empty() && parent != folder && HoldsCatalogueComponents(Profile, FromFsPath(parent))) {
    return FromFsPath(parent);
  }
  std::vector<std::string> children;
  std::error_code error;
  // A listing error ends the loop without an exception, and children gathered so far are still
  // tried.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;  // an entry that cannot be looked at holds nothing for us
    if (entry->is_directory(ignored)) children.push_back(FromFsPath(entry->path()));
  }
  // Directory listing order is unspecified; sorted, A wins over B when both qualify.
  std::sort(children.begin(), children.end());
  for (const std::string& child : children) {
    if (HoldsCatalogueComponents(Profile, child)) return child;
  }
  return {};
}

}  // namespace quaystone
