#pragma once

#include <string>
#include <string_view>

namespace quaystone::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a trailing delimiter.
  const std::string& path() const { return path_; }
  // path() + delimiter + relative, with "/" in relative turned into the delimiter.
  std::string operator/(std::string_view relative) const;

 private:
  std::string path_;
};

// Writes bytes to the file, creating missing parent folders.
void WriteFile(std::string_view path, std::string_view bytes);
std::string ReadFile(std::string_view path);

}  // namespace quaystone::testing
