/*
 * Finds directory entries by mask and attributes. FindFiles splits the path into folder and
 * file-name part and hands both to one of two listings with different matching rules. The flat one
 * filters names while the folder is being read and checks attributes afterwards; the recursive one
 * first gathers the entries of the whole tree and then picks from them. MatchesFlatListing exposes
 * the flat rule, so that names obtained elsewhere are judged the same way.
 */
#include "util/file_listing.h"

#include <string_view>

#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "platform/windows_wildcards.h"

namespace quaystone {
namespace {

constexpr std::uint32_t kNineLowestBits = 0x01FF;

// Empty pieces are kept: "a;;b" gives three masks, the middle one empty, and an empty text gives
// one empty mask.
std::vector<std::string> SplitMasks(std::string_view masks) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = masks.find(';', start);
    result.emplace_back(masks.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return result;
    start = end + 1;
  }
}

bool MatchesFlatListingMask(const std::string& name, const std::string& mask) {
  if (mask == "*" || mask == "*.*") return true;
  return MatchesWildcard(name.find('.') == std::string::npos ? name + "." : name, mask);
}

// Rejects an entry that has a counted bit outside the allowed ones. With 0x20 allowed, 0x21 leaves
// 0x01 and is refused; 0x420 passes when only the nine lowest bits count, but not when all do.
bool AttributesAllowed(std::uint32_t entry, std::uint32_t allowed, std::uint32_t counted_bits) {
  return (entry & counted_bits & ~allowed) == 0;
}

void Append(std::vector<std::string>& list, const std::string& folder, const std::string& name,
            bool full_name) {
  list.push_back(full_name ? folder + name : name);
}

bool MatchesAnyMask(const std::vector<std::string>& masks, std::string_view name) {
  const std::string whole(name);
  for (const std::string& mask : masks) {
    if (MatchesFlatListingMask(whole, mask)) return true;
  }
  return false;
}

bool FindFilesFlat(const std::string& folder, const std::string& file_part, std::vector<std::string>& list,
                   std::uint32_t attributes, bool full_name) {
  const std::vector<std::string> masks = SplitMasks(file_part);
  // The masks first: a folder of many files costs a look at the attributes
  // of those that match, not of every one.
  const auto matches = [&masks](std::string_view name) { return MatchesAnyMask(masks, name); };
  std::vector<DirectoryEntry> entries;
  // What was read before a failure is still listed; the answer alone tells that it is incomplete.
  const bool complete = ListDirectory(folder, entries, matches);
  for (const DirectoryEntry& entry : entries) {
    if (AttributesAllowed(entry.attributes, attributes, kNineLowestBits))
      Append(list, folder, entry.name, full_name);
  }
  return complete;
}

bool IsRealFolder(std::uint32_t attributes) {
  return (attributes & kAttrDirectory) != 0 && (attributes & kAttrReparsePoint) == 0;
}

// The folder list doubles as the queue: sub-folders found are added at its end while the loop
// walks it, which gives the breadth-first order. The loop goes by index because push_back may move
// the elements.
bool FindFilesRecursive(const std::string& start_folder, const std::string& mask,
                        std::vector<std::string>& list, std::uint32_t attributes, bool full_name) {
  std::vector<std::string> folders{start_folder};
  std::vector<std::vector<DirectoryEntry>> folder_entries;
  for (std::size_t index = 0; index < folders.size(); ++index) {
    std::vector<DirectoryEntry> entries;
    // A folder that cannot be read does not stop the walk.
    ListDirectory(folders[index], entries);
    for (const DirectoryEntry& entry : entries) {
      // Descending does not depend on the mask or on the allowed attributes; those only decide
      // what is listed.
      if (IsRealFolder(entry.attributes)) {
        folders.push_back(IncludeTrailingPathDelimiter(folders[index] + entry.name));
      }
    }
    // One element per folder, so that an index means the same folder in both lists.
    folder_entries.push_back(std::move(entries));
  }
  for (std::size_t index = 0; index < folders.size(); ++index) {
    for (const DirectoryEntry& entry : folder_entries[index]) {
      if (AttributesAllowed(entry.attributes, attributes, ~std::uint32_t{0}) &&
          MatchesWindowsFileMask(entry.name, mask)) {
        Append(list, folders[index], entry.name, full_name);
      }
    }
  }
  return true;
}

}  // namespace

bool MatchesFlatListing(std::string_view file_part, std::string_view name) {
  return MatchesAnyMask(SplitMasks(file_part), name);
}

bool FindFiles(const std::string& path, std::vector<std::string>& list, std::uint32_t attributes,
               bool full_name, bool recursive) {
  const std::string folder = ExtractFilePath(path);
  const std::string file_part = ExtractFileName(path);
  return recursive ? FindFilesRecursive(folder, file_part, list, attributes, full_name)
                   : FindFilesFlat(folder, file_part, list, attributes, full_name);
}

}  // namespace quaystone
