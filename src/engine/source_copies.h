#pragma once

#include <cstddef>
#include <exception>
#include <set>
#include <string>
#include <vector>

namespace quaystone {

// One CopyFiles call of a component's copy step: a source path ending in a
// file mask, and the folder that receives the files.
struct FileCopy {
  std::string source_mask;
  std::string target_folder;
};

enum class CopyOutcome {
  Copied,
  WouldReplace,  // nothing copied: a file that an earlier copy of the run wrote would be replaced
  Failed,
};

// The copy steps of a run, made one after the other in plan order, on any
// thread, though by one at a time. A copy that would replace a file that an
// earlier copy wrote (two components with a file of the same name) waits to
// be allowed to: the compiles of the steps before it must have read the
// earlier file, as they do in the sequential run.
class SourceCopies {
 public:
  explicit SourceCopies(std::vector<std::vector<FileCopy>> copies) : copies_(std::move(copies)) {}

  std::size_t Count() const { return copies_.size(); }
  // Makes copy index, the copies before it having been made. Without
  // may_replace it makes nothing when it would replace a file that an
  // earlier copy wrote. Raises nothing: a failure is kept for Failure.
  CopyOutcome Make(std::size_t index, bool may_replace);
  // What the copy that answered Failed raised.
  std::exception_ptr Failure() const { return failure_; }

 private:
  std::vector<std::vector<FileCopy>> copies_;
  std::set<std::string> written_;  // target files, without letter case (Windows ignores it)
  std::exception_ptr failure_;
};

}  // namespace quaystone
