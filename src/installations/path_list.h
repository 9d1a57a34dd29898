#pragma once

#include <string>
#include <string_view>

#include "installations/variables.h"

namespace quaystone {

// Lists of folders as the IDEs store them: entries separated by ";", each kept
// with its own spelling. Empty entries (";;", a trailing ";") are entries too
// and survive every edit; the empty text is the list of no entries.

// The one comparison of folders: the same path, ignoring case and the kind of
// delimiter, once each has been turned into its long form.
bool SameFolder(std::string_view a, std::string_view b);

// Appends folder as the last entry unless an entry is already the same folder;
// answers whether it was added.
bool AddToPathList(std::string& list, std::string_view folder);

// Removes the first entry that is the same folder as folder once the entry's
// variables are expanded, a trailing delimiter ignored on either side; answers
// whether an entry was removed.
bool RemoveFromPathList(std::string& list, std::string_view folder, const VariableExpander& variables);

}  // namespace quaystone
