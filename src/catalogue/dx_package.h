#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_types.h"
#include "installations/package_source.h"
#include "installations/pascal_conditionals.h"

namespace quaystone {

class TDxComponent;

// One package source file (.dpk) of a component for one IDE, with what the
// system reads from it: description, usage, the packages it requires and
// the units it contains.
class TDxPackage {
 public:
  // Reads the file where it exists; a file that exists but cannot be read
  // raises an Error naming it. The requires clause is read as a compiler with
  // Symbols reads it (without any, only the branches of undefined symbols count).
  explicit TDxPackage(const std::string& full_file_name, const CompilerSymbols& symbols = {});
  // A package named by a catalogue entry: BaseName is the entry's name for
  // it. Where the entry's names are unsafe for file operations
  // (catalogue_names.h), the file is not looked at and the package does not
  // exist.
  TDxPackage(const std::string& full_file_name, const std::string& base_name, bool names_are_safe,
             const CompilerSymbols& symbols = {});
  // The same, with the symbols asked for (with the file's full name) only
  // where the source exists (they come from files beside it); the package
  // keeps Symbols for reading its contains clause later.
  using SymbolsOfSource =
      std::function<std::shared_ptr<const CompilerSymbols>(const std::string& full_file_name)>;
  TDxPackage(std::string full_file_name, const std::string& base_name, bool names_are_safe,
             SymbolsOfSource symbols);
  TDxPackage(const TDxPackage&) = delete;
  TDxPackage& operator=(const TDxPackage&) = delete;

  const std::string& FullFileName() const { return full_file_name_; }
  // The file name without folder and extension, for example dxCoreRS24.
  const std::string& Name() const { return name_; }
  // The catalogue's base name; for a package not built from the catalogue, Name().
  const std::string& BaseName() const { return base_name_; }
  TDxPackageCategory Category() const { return category_; }
  const std::string& Description() const;
  TDxPackageUsage Usage() const { return usage_; }
  // The requires clause as the compiler reads it: comments skipped,
  // conditional branches evaluated, entries up to the ";".
  const std::vector<std::string>& Requires() const;
  // The units of the contains clause, read as the requires clause is.
  // Read from the source on first use.
  const std::vector<std::string>& ContainedUnits() const;
  bool Exists() const { return exists_; }
  // From the component's required packages (true) or its optional ones.
  bool Required() const { return required_; }
  void SetRequired(bool Value) { required_ = Value; }
  // The other components of the same IDE that have a package named in Requires.
  std::vector<TDxComponent*>& DependentComponents() { return dependent_components_; }
  const std::vector<TDxComponent*>& DependentComponents() const { return dependent_components_; }

 private:
  void ReadPackageInfo(SymbolsOfSource symbols);

  std::string full_file_name_;
  std::string name_;
  std::string base_name_;
  TDxPackageCategory category_ = dxpcNormal;
  TDxPackageUsage usage_ = dxpuDesigntimeAndRuntime;
  // What was read before the contains clause; shared with the cache of the
  // source, which the packages of every list built from it read alike.
  std::shared_ptr<const PackageHeader> header_;
  SymbolsOfSource symbols_;  // what the source is read with
  mutable std::optional<std::vector<std::string>> contains_;
  bool exists_ = false;
  bool required_ = true;
  std::vector<TDxComponent*> dependent_components_;
};

}  // namespace quaystone
