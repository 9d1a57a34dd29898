#pragma once

#include <map>
#include <optional>
#include <string>

namespace quaystone {

// The IDE option files (and their backups) as they are now, each read once:
// a look at many runs' journals reads a file that they share only once.
class CurrentOptionFiles {
 public:
  // The file's bytes; none when it does not exist. Raises an Error naming the
  // file when it exists and cannot be read (then it is tried again next time).
  const std::optional<std::string>& Bytes(const std::string& path);
  bool Exists(const std::string& path) { return Bytes(path).has_value(); }

 private:
  std::map<std::string, std::optional<std::string>> bytes_;
};

}  // namespace quaystone
