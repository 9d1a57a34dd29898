/*
 * Turns the kind of an IDE and the name of its registry key into a version number, a short tag, a
 * display name and a vendor folder. VersionNumberOfKeyName supplies the number that the other
 * functions take, with 0 for a name it cannot read. The functions look at their arguments and a
 * constant table only, so they need no registry, no disk and no order of calls.
 */
#include "installations/ide_names.h"

#include <map>

#include "base/text.h"

namespace quaystone {
namespace {

constexpr int kFirstUnifiedVersion = 37;

struct BdsRelease {
  const char* tool;
  const char* release;
};

// Versions 20 and later are named after their product releases; there is no
// BDS 13, and BDS 24 to 36 were never released.
const std::map<int, BdsRelease>& BdsReleases() {
  // Built on the first call and shared afterwards. DisplayName compares iterators from two calls,
  // which is valid only because both refer to this one map.
  static const std::map<int, BdsRelease> releases = {
      {1, {"C#Builder", "1.0"}},    {2, {"Delphi", "8"}},
      {3, {"Delphi", "2005"}},      {4, {"Borland Developer Studio", "2006"}},
      {5, {"RAD Studio", "2007"}},  {6, {"RAD Studio", "2009"}},
      {7, {"RAD Studio", "2010"}},  {8, {"RAD Studio", "XE"}},
      {9, {"RAD Studio", "XE2"}},   {10, {"RAD Studio", "XE3"}},
      {11, {"RAD Studio", "XE4"}},  {12, {"RAD Studio", "XE5"}},
      {14, {"RAD Studio", "XE6"}},  {15, {"RAD Studio", "XE7"}},
      {16, {"RAD Studio", "XE8"}},  {17, {"RAD Studio", "10"}},
      {18, {"RAD Studio", "10.1"}}, {19, {"RAD Studio", "10.2"}},
      {20, {"RAD Studio", "10.3"}}, {21, {"RAD Studio", "10.4"}},
      {22, {"RAD Studio", "11"}},   {23, {"RAD Studio", "12"}},
      {37, {"RAD Studio", "13"}},
  };
  return releases;
}

}  // namespace

int VersionNumberOfKeyName(std::string_view key_name) {
  // Without a dot, find gives npos and substr keeps the whole name, so "7" and "7.0" both give 7.
  const std::string_view whole = key_name.substr(0, key_name.find('.'));
  // Testing the digits here also turns away signs and blanks; ".5" has an empty first part and
  // gives 0.
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  const auto number = ParseInteger(whole);
  // The limit keeps the cast to int, and the small offsets that VersionTag adds, from overflowing.
  return (number && *number <= 1'000'000) ? static_cast<int>(*number) : 0;
}

std::string VersionTag(TJclBorRADToolKind kind, int version) {
  switch (kind) {
    case brDelphi:
      return "d" + std::to_string(version);
    case brCppBuilder:
      return "c" + std::to_string(version);
    case brBorlandDevStudio:
      if (version == 1) return "cs1";
      // The offset is one higher in this range: BDS 6 gives d12 but BDS 7 gives d14 and BDS 12
      // gives d19. As there is no BDS 13, BDS 14 continues with d20 at the lower offset below.
      if (version >= 7 && version <= 12) return "d" + std::to_string(version + 7);
      // From BDS 37 (RAD Studio 13) on, the IDE, its compiler and its package
      // version carry one number, and the vendor names its packages after it
      // (dcldxCoreRS37.dpk).
      if (version >= kFirstUnifiedVersion) return "d" + std::to_string(version);
      return "d" + std::to_string(version + 6);
  }
  return {};
}

std::string DisplayName(TJclBorRADToolKind kind, int version, std::string_view key_name,
                        const TJclBorPersonalities& personalities) {
  switch (kind) {
    case brDelphi:
      return "Delphi " + std::to_string(version);
    case brCppBuilder:
      return "C++Builder " + std::to_string(version);
    case brBorlandDevStudio:
      break;
  }
  const auto found = BdsReleases().find(version);
  // A version missing from the table shows its full key name, so "38.0" becomes "RAD Studio 38.0".
  if (found == BdsReleases().end()) return "RAD Studio " + std::string(key_name);
  std::string tool = found->second.tool;
  // The set must hold exactly that one personality; with both, or with a further one beside it,
  // the name stays "RAD Studio 2007".
  if (DisplayNameDependsOnPersonalities(kind, version)) {
    if (personalities == TJclBorPersonalities{bpDelphi32}) tool = "Delphi";
    if (personalities == TJclBorPersonalities{bpBCBuilder32}) tool = "C++Builder";
  }
  return tool + " " + found->second.release;
}

bool DisplayNameDependsOnPersonalities(TJclBorRADToolKind kind, int version) {
  return kind == brBorlandDevStudio && version == 5;
}

std::string BdsVendorFolder(int version) {
  // Version 5 still gives Borland, 6 and 7 give CodeGear, and 8 is the first to give Embarcadero.
  if (version <= 5) return "Borland";
  if (version <= 7) return "CodeGear";
  return "Embarcadero";
}

}  // namespace quaystone
