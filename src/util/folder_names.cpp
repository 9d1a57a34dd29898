#include "util/folder_names.h"

#include <algorithm>
#include <vector>

#include "base/text.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

bool IsAscii(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool FolderNames::NameLess(std::string_view a, std::string_view b) {
  return kFileNamesIgnoreCase ? CompareText(a, b) < 0 : a < b;
}

const FolderNames::Listing& FolderNames::ListingOf(const std::string& folder) {
  const auto found = listings_.find(folder);
  if (found != listings_.end()) return found->second;
  // Filled where it stays: the index points into the buffer.
  Listing& listing = listings_[folder];
  std::vector<DirectoryEntry> unused;
  std::vector<std::size_t> ends;
  // The names alone: the filter takes none of the entries, so none is looked at.
  listing.complete = ListDirectory(folder, unused, [&](std::string_view name) {
    listing.buffer += name;
    ends.push_back(listing.buffer.size());
    return false;
  });
  std::size_t start = 0;
  for (const std::size_t end : ends) {
    listing.names.emplace_back(listing.buffer.data() + start, end - start);
    start = end;
  }
  std::sort(listing.names.begin(), listing.names.end(), NameLess);
  return listing;
}

bool FolderNames::MayExist(const std::string& path) {
  const std::string folder = ExcludeTrailingPathDelimiter(ExtractFilePath(path));
  const std::string name = ExtractFileName(path);
  if (folder.empty() || name.empty()) return true;
  // Other capitals of letters beyond A to Z are the file system's own business.
  if (kFileNamesIgnoreCase && !IsAscii(name)) return true;
  const Listing& listing = ListingOf(folder);
  if (listing.complete) return std::binary_search(listing.names.begin(), listing.names.end(), name, NameLess);
  // A folder that is not there holds nothing; one that is there but cannot
  // be listed tells nothing.
  return folder.size() >= path.size() || MayExist(folder);
}

}  // namespace quaystone
