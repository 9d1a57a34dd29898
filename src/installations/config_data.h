#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// An IDE's per-user settings: sections (registry subkeys of the IDE's key under
// HKEY_CURRENT_USER) holding named string values. The section "" is the IDE's
// key itself; "A\B" is a nested section.
class IdeUserSettings {
 public:
  IdeUserSettings(Registry& registry, std::string ide_key);

  const std::string& KeyPath() const { return ide_key_; }
  bool SectionExists(std::string_view section) const;
  std::vector<std::string> SectionNames(std::string_view section) const;
  std::vector<std::string> ValueNames(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view name) const;
  // A string or expandable string value as stored (a number as its decimal
  // text); default_value when there is none.
  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view default_value = {}) const;
  // Writes a string value, creating the section when needed.
  void WriteString(std::string_view section, std::string_view name, std::string_view value);
  bool DeleteValue(std::string_view section, std::string_view name);
  bool DeleteSection(std::string_view section);

 private:
  std::string Key(std::string_view section) const;
  Registry& registry_;
  std::string ide_key_;
};

}  // namespace quaystone
