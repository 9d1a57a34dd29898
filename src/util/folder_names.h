#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/paths.h"

namespace quaystone {

// The names of folders, each listed once, on first use, without a look at
// any of its entries: to tell that a file is absent without trying to open
// it. What the listing shows stays as it was for the object's life.
class FolderNames {
 public:
  // False when the folder of path was listed to its end and holds no entry
  // of path's name (compared as the file system compares names), or when
  // that folder is itself absent so; true otherwise: a folder that cannot be
  // listed, or a name that the listing cannot settle, tells nothing.
  bool MayExist(const std::string& path);
  // The names in the folder (as listed, in no particular order) that wanted
  // takes; null when the folder cannot be listed to its end.
  template <typename Wanted>
  std::optional<std::vector<std::string>> NamesIn(const std::string& folder, Wanted wanted) {
    const Listing& listing = ListingOf(ExcludeTrailingPathDelimiter(folder));
    if (!listing.complete) return std::nullopt;
    std::vector<std::string> names;
    for (const std::string_view name : listing.names) {
      if (wanted(name)) names.emplace_back(name);
    }
    return names;
  }

 private:
  // The names in one buffer, with an index sorted as the file system
  // compares names: a folder of many entries costs two allocations, not one
  // per name.
  struct Listing {
    bool complete = false;
    std::string buffer;
    std::vector<std::string_view> names;
  };

  const Listing& ListingOf(const std::string& folder);
  static bool NameLess(std::string_view a, std::string_view b);

  std::unordered_map<std::string, Listing> listings_;
};

}  // namespace quaystone
