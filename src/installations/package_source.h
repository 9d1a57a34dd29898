#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// The library suffix that a package source declares with {$LIBSUFFIX ...}:
// a quoted text ('250', 'XE2') or AUTO, which stands for the compiler's
// package version.
struct LibSuffix {
  bool declared = false;
  bool automatic = false;
  std::string text;  // the quoted text; empty for AUTO
};

// The first {$LIBSUFFIX ...} directive of the source text (the directive name
// in any case, as the compiler reads it); directives behind "//" on their line
// are comments and do not count.
LibSuffix ParseLibSuffix(std::string_view source_text);

// The package source's declared suffix, read from the file (UTF-8 or UTF-16LE
// with a byte-order mark, else Windows-1252). A file that does not exist
// declares none; one that cannot be read raises an Error naming it.
LibSuffix ReadLibSuffix(const std::string& package_file_name);

// The compiler's package version for an IDE's version tag: the tag's number
// followed by "0" ("d25" gives "250", "d19" gives "190", "d7" gives "70").
std::string PackageVersionOfTag(std::string_view version_tag);

}  // namespace quaystone
