#pragma once

#include <utility>

namespace quaystone {

// Gives target the value after when the scope ends, however it ends (an
// error or a stop on its way out): for a member that says what is under way
// only while a scope runs.
template <typename Target, typename Value>
class ResetOnExit {
 public:
  ResetOnExit(Target& target, Value after) : target_(target), after_(std::move(after)) {}
  ~ResetOnExit() { target_ = after_; }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Target& target_;
  Value after_;
};

}  // namespace quaystone
