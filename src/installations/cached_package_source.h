#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "installations/package_source.h"
#include "installations/pascal_conditionals.h"

namespace quaystone {

// A package source's text with what was read from it, per set of symbols,
// kept for the next reader of the same content.
class CachedPackageSource {
 public:
  explicit CachedPackageSource(std::string text)
      : text_(std::move(text)), reads_symbols_(HasConditionalDirective(text_)) {}

  const std::string& Text() const { return text_; }
  // False when no set of symbols reads the source differently, so that a
  // reader need not find out the symbols (from a project file beside it).
  bool ReadsSymbols() const { return reads_symbols_; }
  std::shared_ptr<const PackageHeader> Header(const CompilerSymbols& symbols) const;
  // The same for symbols that many readers share: found without comparing
  // them where the same ones were read with before.
  std::shared_ptr<const PackageHeader> Header(const std::shared_ptr<const CompilerSymbols>& symbols) const;
  std::vector<std::string> ContainedUnits(const CompilerSymbols& symbols) const;
  LibSuffix Suffix(const CompilerSymbols& symbols) const;

 private:
  // Per set of symbols read with, what was read: a source is read with
  // few sets (one per compiler and target), and looking them through
  // copies none.
  template <typename Value>
  using PerSymbols = std::vector<std::pair<std::shared_ptr<const CompilerSymbols>, Value>>;

  std::shared_ptr<const PackageHeader> HeaderFor(const CompilerSymbols& symbols,
                                                 const std::shared_ptr<const CompilerSymbols>* shared) const;

  std::string text_;
  bool reads_symbols_;
  mutable std::mutex mutex_;
  mutable PerSymbols<std::shared_ptr<const PackageHeader>> headers_;
  mutable PerSymbols<std::vector<std::string>> contained_units_;
  mutable PerSymbols<LibSuffix> suffixes_;
};

// The package source at path, decoded as the compiler reads it, from a cache
// of the process that looks at the file each time and reads it only when it
// changed (stamped_file_cache.h). Null when there is no such file; a file
// that cannot be read raises an Error naming it.
std::shared_ptr<const CachedPackageSource> ReadCachedPackageSource(const std::string& path);

// Whether the cache holds a read of the package source at path: one read
// ahead would read bytes that the cache need not read again.
bool IsPackageSourceCached(const std::string& path);

// The text of a file other than a package source (a project file beside
// it), from a cache of the same kind; null when there is no such file.
std::shared_ptr<const std::string> ReadCachedText(const std::string& path);

}  // namespace quaystone
