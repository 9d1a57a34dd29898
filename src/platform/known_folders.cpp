/*
 * Answers each folder from its override when one is set and otherwise from the system, and strips
 * the trailing delimiter in both cases.
 */
#include "platform/known_folders.h"

#include <array>

#include "platform/known_folders_system.h"

namespace quaystone {
namespace {

// Indexed by the enumerator's value, so the size must grow with KnownFolder. Being a local static,
// the array exists from its first use on.
std::array<std::optional<std::string>, 3>& Overrides() {
  static std::array<std::optional<std::string>, 3> overrides;
  return overrides;
}

std::string SystemFolder(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::ApplicationData:
      return known_folders_system::ApplicationDataFolder();
    case KnownFolder::Temporary:
      return known_folders_system::TemporaryFolder();
    case KnownFolder::Executable:
      return known_folders_system::ExecutableFolder();
  }
  return {};
}

}  // namespace

std::string GetKnownFolder(KnownFolder folder) {
  // An override holding an empty string still counts as set; only nullopt falls through to the
  // system's folder.
  const auto& override_path = Overrides()[static_cast<std::size_t>(folder)];
  return known_folders_system::WithoutTrailingDelimiter(override_path ? *override_path
                                                                      : SystemFolder(folder));
}

void OverrideKnownFolder(KnownFolder folder, std::optional<std::string> path) {
  Overrides()[static_cast<std::size_t>(folder)] = std::move(path);
}

}  // namespace quaystone
