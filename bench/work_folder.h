#pragma once

#include <string>

namespace quaystone::bench {

// The folder that the benchmark builds its sandboxes in: the one given (which
// must be empty or missing) or a fresh one in the temporary folder. It is
// removed with everything in it at the end unless kept.
class WorkFolder {
 public:
  // Raises an Error naming the folder when it holds something or cannot be made.
  WorkFolder(const std::string& requested, bool keep);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& Path() const { return path_; }
  bool Kept() const { return keep_; }
  // Path() + delimiter + name.
  std::string Below(const std::string& name) const;

 private:
  std::string path_;
  bool keep_;
};

}  // namespace quaystone::bench
