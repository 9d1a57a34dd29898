#include "installations/cached_package_source.h"

#include <algorithm>

#include "base/encoding.h"
#include "installations/stamped_file_cache.h"

namespace quaystone {
namespace {

template <typename Value, typename Make>
Value Remembered(std::mutex& mutex, std::vector<std::pair<CompilerSymbols, Value>>& values,
                 const CompilerSymbols& symbols, Make make) {
  const auto same = [&symbols](const std::pair<CompilerSymbols, Value>& known) {
    return known.first.compiler_version == symbols.compiler_version && known.first.defines == symbols.defines;
  };
  {
    const std::lock_guard lock(mutex);
    const auto found = std::find_if(values.begin(), values.end(), same);
    if (found != values.end()) return found->second;
  }
  Value value = make();
  const std::lock_guard lock(mutex);
  if (std::find_if(values.begin(), values.end(), same) == values.end()) values.emplace_back(symbols, value);
  return value;
}

// The caches live until the process ends and are never destroyed: freeing
// every source read, one by one, at the exit of a program that listed a large
// catalogue took a tenth of its time, and the system takes the memory back at once.
template <typename Parsed>
StampedFileCache<Parsed>& ProcessCache() {
  static auto* const cache = new StampedFileCache<Parsed>();
  return *cache;
}

}  // namespace

std::shared_ptr<const PackageHeader> CachedPackageSource::Header(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, headers_, symbols, [&] {
    return std::make_shared<const PackageHeader>(ParsePackageHeader(text_, symbols));
  });
}

std::vector<std::string> CachedPackageSource::ContainedUnits(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, contained_units_, symbols, [&] { return ParseContainsClause(text_, symbols); });
}

LibSuffix CachedPackageSource::Suffix(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, suffixes_, symbols, [&] { return ParseLibSuffix(text_, symbols); });
}

std::shared_ptr<const CachedPackageSource> ReadCachedPackageSource(const std::string& path) {
  StampedFileCache<CachedPackageSource>& cache = ProcessCache<CachedPackageSource>();
  return cache.Get(path, [](const std::string& bytes) {
    return std::make_shared<const CachedPackageSource>(DecodeSourceText(bytes));
  });
}

bool IsPackageSourceCached(const std::string& path) {
  return ProcessCache<CachedPackageSource>().Holds(path);
}

std::shared_ptr<const std::string> ReadCachedText(const std::string& path) {
  StampedFileCache<std::string>& cache = ProcessCache<std::string>();
  return cache.Get(path, [](const std::string& bytes) { return std::make_shared<const std::string>(bytes); });
}

}  // namespace quaystone
