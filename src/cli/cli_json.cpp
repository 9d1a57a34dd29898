/*
 * Turns the IDE descriptions and component columns into JSON documents, and a document into its
 * printed text. Both documents are objects that hold their list under "ides". The ordered_json
 * type keeps the keys in the order written here, so moving a line changes the output.
 */
#include "cli/cli_json.h"

namespace quaystone {
namespace {

nlohmann::ordered_json CellsDocument(const std::vector<TreeCell>& cells, bool with_base) {
  // Made as an array from the start, because a default value would stay null, not [], when there
  // are no cells.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TreeCell& cell : cells) {
    nlohmann::ordered_json entry = {{"name", cell.name}, {"state", cell.state}};
    // Component cells carry "base"; option cells are written without the key.
    if (with_base) entry["base"] = cell.is_base;
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

nlohmann::ordered_json IDEsDocument(const std::vector<IDEDescription>& IDEs) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const IDEDescription& IDE : IDEs) {
    // An empty last install folder is written as null, so the key is there for each IDE. Both
    // branches are made ordered_json because the conditional needs one common type.
    list.push_back({{"index", IDE.index},
                    {"name", IDE.name},
                    {"version_tag", IDE.version_tag},
                    {"package_suffix", IDE.package_suffix},
                    {"win64", IDE.win64},
                    {"ide64", IDE.ide64},
                    {"cpp_builder", IDE.cpp_builder},
                    {"libraries", IDE.libraries},
                    {"last_install_folder", IDE.last_install_folder.empty()
                                                ? nlohmann::ordered_json(nullptr)
                                                : nlohmann::ordered_json(IDE.last_install_folder)}});
  }
  return {{"ides", std::move(list)}};
}

nlohmann::ordered_json ComponentsDocument(const std::string& install_file_dir, const std::string& version,
                                          const std::vector<IDEColumn>& columns) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const IDEColumn& column : columns) {
    list.push_back({{"index", column.index},
                    {"name", column.name},
                    {"selected_count", column.ticked_components},
                    {"components", CellsDocument(column.components, true)},
                    {"options", CellsDocument(column.options, false)}});
  }
  return {{"install_file_dir", install_file_dir}, {"version", version}, {"ides", std::move(list)}};
}

std::string JsonText(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace quaystone
