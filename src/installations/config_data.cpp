/*
 * Gives access to one IDE's settings in the current user's registry hive. The methods that touch
 * the registry first let Key turn their section into a full path and then hand the work to the
 * Registry object. The class keeps no copy of any setting, and it holds the Registry by reference,
 * so that object must outlive it.
 */
#include "installations/config_data.h"

namespace quaystone {

IdeUserSettings::IdeUserSettings(Registry& registry, std::string ide_key)
    : registry_(registry), ide_key_(std::move(ide_key)) {}

std::string IdeUserSettings::Key(std::string_view section) const {
  // The empty section gets no trailing backslash. With the key "Software\X", the section "Globals"
  // gives "Software\X\Globals" and "" gives "Software\X".
  return section.empty() ? ide_key_ : ide_key_ + "\\" + std::string(section);
}

bool IdeUserSettings::SectionExists(std::string_view section) const {
  return registry_.KeyExists(RegistryHive::CurrentUser, Key(section));
}

std::vector<std::string> IdeUserSettings::SectionNames(std::string_view section) const {
  return registry_.SubKeyNames(RegistryHive::CurrentUser, Key(section));
}

std::vector<std::string> IdeUserSettings::ValueNames(std::string_view section) const {
  return registry_.ValueNames(RegistryHive::CurrentUser, Key(section));
}

bool IdeUserSettings::ValueExists(std::string_view section, std::string_view name) const {
  return registry_.ReadValue(RegistryHive::CurrentUser, Key(section), name).has_value();
}

std::string IdeUserSettings::ReadString(std::string_view section, std::string_view name,
                                       std::string_view default_value) const {
  const auto value = registry_.ReadValue(RegistryHive::CurrentUser, Key(section), name);
  // The default stands in for a missing value only: a value stored as an empty string comes back
  // empty.
  if (!value) return std::string(default_value);
  if (value->type == RegistryValueType::DWord) return std::to_string(value->number);
  return value->text;
}

void IdeUserSettings::WriteString(std::string_view section, std::string_view name, std::string_view value) {
  RegistryValue stored;
  stored.type = RegistryValueType::String;
  stored.text = std::string(value);
  registry_.WriteValue(RegistryHive::CurrentUser, Key(section), name, stored);
}

bool IdeUserSettings::DeleteValue(std::string_view section, std::string_view name) {
  return registry_.DeleteValue(RegistryHive::CurrentUser, Key(section), name);
}

bool IdeUserSettings::DeleteSection(std::string_view section) {
  // With an empty section this addresses the IDE's own key, not a subkey of it.
  return registry_.DeleteKey(RegistryHive::CurrentUser, Key(section));
}

}  // namespace quaystone
