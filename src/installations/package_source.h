#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "installations/pascal_conditionals.h"

namespace quaystone {

// The library suffix that a package source declares with {$LIBSUFFIX ...}:
// a quoted text ('250', 'XE2') or AUTO, which stands for the compiler's
// package version.
struct LibSuffix {
  bool declared = false;
  bool automatic = false;
  std::string text;  // the quoted text; empty for AUTO
};

// The {$LIBSUFFIX ...} directive that the compiler applies when it builds the
// source with these symbols: the last one outside comments and inactive
// conditional branches.
LibSuffix ParseLibSuffix(std::string_view source_text, const CompilerSymbols& symbols);

// The names of the requires clause as the compiler reads it with these
// symbols: comments skipped, conditional branches evaluated, entries
// (dotted names allowed) up to the ";". A malformed clause ends at the first
// token that does not fit.
std::vector<std::string> ParseRequiresClause(std::string_view source_text, const CompilerSymbols& symbols);

// The units of the contains clause as the compiler reads it with these
// symbols, read as the requires clause is; an "in 'file'" after a unit is
// not part of its name.
std::vector<std::string> ParseContainsClause(std::string_view source_text, const CompilerSymbols& symbols);

enum class PackageSourceUsage { DesigntimeAndRuntime, DesigntimeOnly, RuntimeOnly };

// What a package source says about itself before its contains clause.
struct PackageHeader {
  std::string description;
  PackageSourceUsage usage = PackageSourceUsage::DesigntimeAndRuntime;
  std::vector<std::string> requires_clause;
};

// Read no further than the requires clause: its names as
// ParseRequiresClause reads them, and the directives of the lines before
// the line that opens it, as the IDE writes them, each line exactly as read:
// a line holding "{$DESCRIPTION '" gives the description (the line without
// its first 15 and last 2 characters; empty when it has 17 or fewer), else
// one holding "{$DESIGNONLY" or "{$RUNONLY" the usage; a later line overrides
// an earlier one. The line that, trimmed, is "requires" ends the lines read.
PackageHeader ParsePackageHeader(std::string_view source_text, const CompilerSymbols& symbols);

// Whether the source has a directive that opens a conditional branch
// ({$IFDEF ...}, {$IF ...}, (*$IFOPT ...*), in any case): without one the
// compiler's symbols change nothing in how it is read. Comments and strings
// that hold such a text count too, so the answer errs only towards true.
bool HasConditionalDirective(std::string_view source_text);

// A package source's text as the compiler reads its encoding; one that cannot
// be read raises an Error naming it.
std::string ReadPackageSourceText(const std::string& package_file_name);

}  // namespace quaystone
