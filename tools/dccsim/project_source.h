#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pascal_scanner.h"
#include "source_location.h"

namespace quaystone::dccsim {

struct RequiredPackage {
  std::string name;
  SourceLocation where;
};

struct ContainedUnit {
  std::string name;
  // The file of the in clause as written ('..\Source\Unit1.pas'); empty
  // without one.
  std::string in_path;
  SourceLocation where;
};

enum class PackageUsage { DesigntimeAndRuntime, DesigntimeOnly, RuntimeOnly };

// What a package (.dpk) or program (.dpr) source declares.
struct ProjectSource {
  enum class Kind { Package, Program, Library };
  Kind kind = Kind::Package;
  std::string name;
  std::vector<RequiredPackage> requires_clause;
  // The contains clause of a package, the uses clause of a program.
  std::vector<ContainedUnit> units;
  std::string description;
  // The last of {$DESIGNONLY} and {$RUNONLY} wins.
  PackageUsage usage = PackageUsage::DesigntimeAndRuntime;
  // {$LIBSUFFIX 'text'}; "AUTO" stands for the compiler's package version.
  std::optional<std::string> lib_suffix;
  bool lib_suffix_auto = false;
};

// Reads the scanned source: "package Name;" (or program / library), then the
// requires clause and the contains clause (uses for a program) in any
// layout, each a comma-separated list ending at ";", dotted names allowed,
// a unit with an optional in 'file' clause. Words are matched without
// regard to case, as the compiler does. A malformed clause raises a
// CompileError with the compiler's kind of message.
ProjectSource ReadProjectSource(const ScannedSource& scanned, const std::string& display_name);

const char* UsageText(PackageUsage usage);

}  // namespace quaystone::dccsim
