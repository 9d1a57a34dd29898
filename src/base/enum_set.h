#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace quaystone {

// A set of the members of an unscoped enumeration whose values run from 0 to
// Count - 1, in the manner of a Pascal set.
template <typename Enum, std::size_t Count>
class EnumSet {
 public:
  EnumSet() = default;
  EnumSet(std::initializer_list<Enum> members) {
    for (Enum member : members) Include(member);
  }

  void Include(Enum member) { bits_.set(Index(member)); }
  void Exclude(Enum member) { bits_.reset(Index(member)); }
  bool Contains(Enum member) const { return bits_.test(Index(member)); }
  bool Empty() const { return bits_.none(); }
  std::size_t Size() const { return bits_.count(); }

  friend bool operator==(const EnumSet&, const EnumSet&) = default;

 private:
  static std::size_t Index(Enum member) { return static_cast<std::size_t>(member); }
  std::bitset<Count> bits_;
};

}  // namespace quaystone
