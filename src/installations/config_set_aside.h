#pragma once

#include <functional>
#include <string>

namespace quaystone {

// Receives the lines that say what a set-aside did beyond its usual round
// trip: a file put back after a run that ended during a compile, or a copy
// left beside a newer file.
using SetAsideNote = std::function<void(const std::string& line)>;

// Moves a file out of the way under a unique name beside it while the object
// lives, and puts it back when the last holder of the same file goes (also
// when an exception passes). Holders of one file on several threads share
// one set-aside, so the file is back only once none of them needs it away.
//
// A run killed during a compile leaves the file under its aside name. The
// first holder puts such a copy back before it sets the file aside again;
// a file of that name written since is newer and is never replaced: the copy
// then stays where it is, and note says so.
class SharedSetAside {
 public:
  explicit SharedSetAside(std::string file_name, SetAsideNote note = {});
  ~SharedSetAside();
  SharedSetAside(const SharedSetAside&) = delete;
  SharedSetAside& operator=(const SharedSetAside&) = delete;

  // Gives up this hold now; when it was the last, the file goes back, and a
  // failure to put it back raises an Error naming both names.
  void Restore();

 private:
  std::string file_name_;
  SetAsideNote note_;
  bool held_ = false;
};

}  // namespace quaystone
