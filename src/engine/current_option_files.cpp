/*
 * Caches file contents by exact path string, absence included, for the object's lifetime.
 */
#include "engine/current_option_files.h"

#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {

const std::optional<std::string>& CurrentOptionFiles::Bytes(const std::string& path) {
  if (const auto found = bytes_.find(path); found != bytes_.end()) return found->second;
  std::optional<std::string> bytes;
  if (FileExists(path)) bytes = ReadFileBytes(path);
  // Map insertions move no elements, so references returned earlier stay valid.
  return bytes_.emplace(path, std::move(bytes)).first->second;
}

}  // namespace quaystone
