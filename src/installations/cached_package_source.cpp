#include "installations/cached_package_source.h"

#include "base/encoding.h"
#include "installations/stamped_file_cache.h"

namespace quaystone {
namespace {

template <typename Value, typename Make>
Value Remembered(std::mutex& mutex, std::map<std::pair<std::vector<std::string>, double>, Value>& values,
                 const CompilerSymbols& symbols, Make make) {
  const std::pair<std::vector<std::string>, double> key{symbols.defines, symbols.compiler_version};
  {
    const std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found != values.end()) return found->second;
  }
  Value value = make();
  const std::lock_guard lock(mutex);
  values.emplace(key, value);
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

PackageHeader CachedPackageSource::Header(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, headers_, symbols, [&] { return ParsePackageHeader(text_, symbols); });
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
