#pragma once

#include <string_view>

namespace quaystone {

// Whether name matches mask, where "*" stands for any run of characters (none
// included) and "?" for exactly one; the case of ASCII letters is ignored.
bool MatchesWildcard(std::string_view name, std::string_view mask);

// Whether Windows, listing a folder with mask, reports the entry name: the
// wildcard rule above, with the specials of the Windows listing that "*.*"
// matches every name and that a name without a dot matches as if it ended in
// one, so that "abc.*" and "abc." both take "abc".
bool MatchesWindowsFileMask(std::string_view name, std::string_view mask);

}  // namespace quaystone
