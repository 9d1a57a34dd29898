/*
 * Builds the JSON documents for the profile and for newly found packages. Both use ordered_json,
 * which keeps the fields in the order written here.
 */
#include "cli/listing_json.h"

namespace quaystone {

nlohmann::ordered_json ProfileDocument(const TDxProfile& profile) {
  // Made an array at the start, so a profile without components gives [] and not null.
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& entry : profile.Components()) {
    components.push_back({{"name", entry->ComponentName()},
                          {"base", entry->IsBase()},
                          {"required_packages", entry->RequiredPackages()},
                          {"optional_packages", entry->OptionalPackages()},
                          {"outdated_packages", entry->OutdatedPackages()}});
  }
  const bool custom = profile.IsCustomProfile();
  // Both branches are wrapped in ordered_json because the conditional needs one type for a text
  // and a null.
  return {{"custom", custom},
          {"file", custom ? nlohmann::ordered_json(profile.FileName()) : nlohmann::ordered_json(nullptr)},
          {"components", std::move(components)}};
}

nlohmann::ordered_json NewPackagesDocument(const std::string& install_file_dir,
                                           const std::vector<std::string>& packages) {
  return {{"install_file_dir", install_file_dir}, {"packages", packages}};
}

}  // namespace quaystone
