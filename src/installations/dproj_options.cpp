/*
 * Collects the unit search path and the defines of one platform from a project file.
 * ParseDprojOptions walks the property groups in document order and folds each applicable property
 * into one raw string per setting. Only when the last group is done does ExpandedList split these
 * strings and expand the variables, so references of a property to itself are resolved first.
 */
#include "installations/dproj_options.h"

#include <pugixml.hpp>

#include "base/error.h"
#include "base/text.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

constexpr std::string_view kUnitSearchPath = "DCC_UnitSearchPath";
constexpr std::string_view kDefines = "DCC_Define";

bool Applies(const pugi::xml_node& node, std::string_view platform_name) {
  const pugi::xml_attribute condition = node.attribute("Condition");
  // The platform name is merely searched for in the condition's text; the operator and the other
  // operands play no part.
  return !condition || FindText(condition.value(), platform_name) != std::string::npos;
}

std::string ReplaceEveryText(std::string text, std::string_view what, std::string_view with) {
  const std::string upper_what = UpperCase(what);
  // The search runs on an upper-case copy but the edit on the text itself, so positions must agree
  // in both. It resumes behind the inserted text; otherwise a replacement that contains the
  // searched text would be replaced again without end.
  for (std::size_t pos = UpperCase(text).find(upper_what); pos != std::string::npos;
       pos = UpperCase(text).find(upper_what, pos + with.size())) {
    text.replace(pos, what.size(), with);
  }
  return text;
}

std::vector<std::string> ExpandedList(const std::string& value, const VariableExpander& variables) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // The "<=" gives the part behind a final ";" its own turn, as an empty entry that is then
  // dropped.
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
  std::string unit_search_path;
  std::string defines;
  for (const pugi::xml_node& group : document.document_element().children("PropertyGroup")) {
    if (!Applies(group, platform_name)) continue;
    for (const pugi::xml_node& property : group.children()) {
      if (!Applies(property, platform_name)) continue;
      const std::string_view name = property.name();
      std::string* value = SameText(name, kUnitSearchPath) ? &unit_search_path
                           : SameText(name, kDefines)      ? &defines
                                                           : nullptr;
      // With "A" gathered so far, "B;$(DCC_Define)" becomes "B;A", while a plain "B" replaces the
      // "A". In the first definition the reference turns into nothing.
      if (!value) continue;
      *value = ReplaceEveryText(property.text().get(), "$(" + std::string(name) + ")", *value);
    }
  }
  return {ExpandedList(unit_search_path, variables), ExpandedList(defines, variables)};
}

DprojOptions ReadDprojOptions(const std::string& file_name, std::string_view platform_name,
                               const VariableExpander& variables) {
  return ParseDprojOptions(ReadFileBytes(file_name), platform_name, variables, file_name);
}

}  // namespace quaystone
