#include "installations/dproj_options.h"

#include <map>
#include <optional>
#include <pugixml.hpp>

#include "base/error.h"
#include "base/text.h"
#include "installations/msbuild_conditions.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

constexpr std::string_view kUnitSearchPath = "DCC_UnitSearchPath";
constexpr std::string_view kDefines = "DCC_Define";

// The project's properties as MSBuild evaluates them, names without regard
// to case; the global ones (Platform, Config) cannot be changed by the project.
class ProjectProperties {
 public:
  void SetGlobal(const std::string& name, const std::string& value) {
    values_[UpperCase(name)] = value;
    globals_.push_back(UpperCase(name));
  }
  void Set(std::string_view name, const std::string& value) {
    const std::string key = UpperCase(name);
    for (const std::string& global : globals_) {
      if (global == key) return;
    }
    values_[key] = value;
  }
  std::optional<std::string> Find(std::string_view name) const {
    const auto found = values_.find(UpperCase(name));
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  bool Holds(const pugi::xml_node& node) const {
    const pugi::xml_attribute condition = node.attribute("Condition");
    return !condition || EvaluateMsBuildCondition(condition.value(), [this](std::string_view name) {
      return Find(name).value_or(std::string());
    });
  }
  // A property's text with the project's properties expanded; references to
  // others stay for the IDE's variables.
  std::string Expand(std::string_view text) const {
    return ExpandMsBuildProperties(text, [this](std::string_view name) { return Find(name); });
  }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> globals_;
};

// Release where the project has that configuration (a command-line build of
// an installed package is a release build); else the project's own default.
bool HasReleaseConfiguration(const pugi::xml_node& project) {
  for (const pugi::xml_node& items : project.children("ItemGroup")) {
    for (const pugi::xml_node& item : items.children("BuildConfiguration")) {
      if (SameText(item.attribute("Include").value(), "Release")) return true;
    }
  }
  return false;
}

std::vector<std::string> ExpandedList(const std::string& value, const VariableExpander& variables) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string entry = variables.Expand(Trim(value.substr(start, end - start)));
    if (!entry.empty() && entry.find("$(") == std::string::npos) entries.push_back(entry);
    start = end + 1;
  }
  return entries;
}

}  // namespace

DprojOptions ParseDprojOptions(std::string_view xml, std::string_view platform_name,
                               const VariableExpander& variables, const std::string& file_name) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    throw Error("The project file " + file_name + " is not valid XML (" + parsed.description() +
                " at offset " + std::to_string(parsed.offset) + ")");
  }
  const pugi::xml_node project = document.document_element();
  ProjectProperties properties;
  properties.SetGlobal("Platform", std::string(platform_name));
  if (HasReleaseConfiguration(project)) properties.SetGlobal("Config", "Release");
  // In document order, as MSBuild's property pass does: a property set by an
  // earlier group makes the conditions of later ones ('$(Base)'!='') true.
  for (const pugi::xml_node& group : project.children("PropertyGroup")) {
    if (!properties.Holds(group)) continue;
    for (const pugi::xml_node& property : group.children()) {
      if (property.type() != pugi::node_element || !properties.Holds(property)) continue;
      properties.Set(property.name(), properties.Expand(property.text().get()));
    }
  }
  const std::string unit_search_path = properties.Find(kUnitSearchPath).value_or(std::string());
  const std::string defines = properties.Find(kDefines).value_or(std::string());
  return {ExpandedList(unit_search_path, variables), ExpandedList(defines, variables)};
}

DprojOptions ReadDprojOptions(const std::string& file_name, std::string_view platform_name,
                              const VariableExpander& variables) {
  return ParseDprojOptions(ReadFileBytes(file_name), platform_name, variables, file_name);
}

}  // namespace quaystone
