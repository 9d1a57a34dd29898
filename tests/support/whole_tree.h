#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/paths.h"

namespace quaystone::testing {

// Every file below root with its bytes, and every folder (as its path and
// "/", with no bytes): what a step that must change nothing is checked against.
inline std::map<std::string, std::string> WholeTree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ToFsPath(root))) {
    const std::string path = FromFsPath(entry.path());
    if (entry.is_directory()) {
      tree[path + "/"] = "";
      continue;
    }
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    tree[path] = bytes.str();
  }
  return tree;
}

}  // namespace quaystone::testing
