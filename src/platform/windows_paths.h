#pragma once

#include <string_view>

namespace quaystone {

// Path rules of Windows (the Win32 file name rules on NTFS), applied on every
// system so that paths stored by Windows IDEs compare as Windows compares them.

// Whether a and b name the same path as Windows spells them: '/' and '\' are
// the same delimiter, and letters compare without regard to case (ASCII, and
// the Latin-1, Latin Extended-A, Greek and Cyrillic letters that Windows' upper
// case table pairs). No other normalisation: "a\.\b" and "a\b" differ.
bool SameWindowsPath(std::string_view a, std::string_view b);

// The path without one trailing '/' or '\'; a path that is only a delimiter
// stays as it is.
std::string_view WithoutTrailingWindowsDelimiter(std::string_view path);

}  // namespace quaystone
