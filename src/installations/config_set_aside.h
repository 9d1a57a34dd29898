#pragma once

#include <string>

namespace quaystone {

// Moves a file out of the way under a unique name beside it while the object
// lives, and puts it back when the last holder of the same file goes (also
// when an exception passes). Holders of one file on several threads share
// one set-aside, so the file is back only once none of them needs it away.
class SharedSetAside {
 public:
  explicit SharedSetAside(std::string file_name);
  ~SharedSetAside();
  SharedSetAside(const SharedSetAside&) = delete;
  SharedSetAside& operator=(const SharedSetAside&) = delete;

  // Gives up this hold now; when it was the last, the file goes back, and a
  // failure to put it back raises an Error naming both names.
  void Restore();

 private:
  std::string file_name_;
  bool held_ = false;
};

}  // namespace quaystone
