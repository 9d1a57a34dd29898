#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaystone {

// Lists the entries that the mask path names (a folder, PathDelim, and a
// file-name part) and appends them to list: the folder followed by the name
// when full_name is true, the bare name otherwise. An entry is taken only when
// all its attribute bits are among attributes.
//
// The flat listing (recursive false) reads the folder alone; its file-name
// part may hold several masks separated by ";", compared ignoring case, where
// "*" and "*.*" match every name and a name without a dot is matched as if it
// ended with one. Only the nine lowest attribute bits count. Answers false
// when the folder cannot be read to its end.
//
// The recursive listing reads the folder and all its sub-folders, breadth
// first, with one mask matched by the Windows listing rule; every attribute
// bit counts, so links (kAttrReparsePoint) are left out, and it never descends
// into a linked folder. Answers true.
bool FindFiles(const std::string& path, std::vector<std::string>& list, std::uint32_t attributes,
               bool full_name, bool recursive);

// Whether the file-name part of a flat listing's mask (see FindFiles) takes
// the name.
bool MatchesFlatListing(std::string_view file_part, std::string_view name);

}  // namespace quaystone
