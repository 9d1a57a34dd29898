#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace quaystone::fuzz {

// A file in the system's temporary folder that belongs to this process, so
// that fuzzers running side by side do not share files; removed at exit.
class ProcessTempFile {
 public:
  explicit ProcessTempFile(std::string_view file_name)
      : path_("/tmp/quaystone-fuzz-" + std::to_string(getpid()) + "-" + std::string(file_name)) {}
  ~ProcessTempFile() { std::remove(path_.c_str()); }
  ProcessTempFile(const ProcessTempFile&) = delete;
  ProcessTempFile& operator=(const ProcessTempFile&) = delete;

  const std::string& path() const { return path_; }
  void Write(std::string_view bytes) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  }

 private:
  std::string path_;
};

}  // namespace quaystone::fuzz
