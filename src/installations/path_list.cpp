/*
 * Edits a semicolon-separated folder list by splitting it into entries, comparing each with the
 * wanted folder and joining the entries again. The caller's text is assigned only when an entry
 * was added or removed, so a call that answers false leaves it as it was.
 */
#include "installations/path_list.h"

#include <vector>

#include "platform/long_path.h"
#include "platform/windows_paths.h"

namespace quaystone {
namespace {

std::vector<std::string> SplitEntries(std::string_view list) {
  std::vector<std::string> entries;
  // Without this return the empty text would give one empty entry, and adding "C:\x" to it would
  // make ";C:\x".
  if (list.empty()) return entries;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = list.find(';', start);
    entries.emplace_back(list.substr(start, end == std::string_view::npos ? end : end - start));
    // After a trailing ";" start equals the list's size, which substr allows: "a;" gives "a" and
    // "", and joins back to "a;".
    if (end == std::string_view::npos) return entries;
    start = end + 1;
  }
}

std::string JoinEntries(const std::vector<std::string>& entries) {
  std::string list;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) list += ';';
    list += entries[i];
  }
  return list;
}

}  // namespace

bool SameFolder(std::string_view a, std::string_view b) {
  return SameWindowsPath(LongPathName(a), LongPathName(b));
}

bool AddToPathList(std::string& list, std::string_view folder) {
  std::vector<std::string> entries = SplitEntries(list);
  for (const std::string& entry : entries) {
    if (SameFolder(entry, folder)) return false;
  }
  entries.emplace_back(folder);
  list = JoinEntries(entries);
  return true;
}

bool RemoveFromPathList(std::string& list, std::string_view folder, const VariableExpander& variables) {
  std::vector<std::string> entries = SplitEntries(list);
  const std::string_view wanted = WithoutTrailingWindowsDelimiter(folder);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const std::string expanded = variables.Expand(*entry);
    if (SameFolder(WithoutTrailingWindowsDelimiter(expanded), wanted)) {
      // The erase invalidates the iterator, so the loop must end here; later duplicates stay.
      entries.erase(entry);
      list = JoinEntries(entries);
      return true;
    }
  }
  return false;
}

}  // namespace quaystone
