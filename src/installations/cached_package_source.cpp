#include "installations/cached_package_source.h"

#include <algorithm>

#include "base/encoding.h"
#include "installations/stamped_file_cache.h"

namespace quaystone {
namespace {

// What values holds for symbols, else make() kept there. A set of symbols
// that many readers share (a compiler's own) is found by its address before
// any set is compared, and kept without a copy.
template <typename Value, typename Make>
Value Remembered(std::mutex& mutex,
                 std::vector<std::pair<std::shared_ptr<const CompilerSymbols>, Value>>& values,
                 const CompilerSymbols& symbols, const std::shared_ptr<const CompilerSymbols>* shared,
                 Make make) {
  using Known = std::pair<std::shared_ptr<const CompilerSymbols>, Value>;
  const auto same = [&symbols](const Known& known) {
    return known.first->compiler_version == symbols.compiler_version &&
           known.first->defines == symbols.defines;
  };
  const auto find = [&] {
    if (shared) {
      const auto found = std::find_if(values.begin(), values.end(),
                                      [shared](const Known& known) { return known.first == *shared; });
      if (found != values.end()) return found;
    }
    return std::find_if(values.begin(), values.end(), same);
  };
  {
    const std::lock_guard lock(mutex);
    const auto found = find();
    if (found != values.end()) return found->second;
  }
  Value value = make();
  const std::lock_guard lock(mutex);
  if (find() == values.end()) {
    values.emplace_back(shared ? *shared : std::make_shared<const CompilerSymbols>(symbols), value);
  }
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
  return HeaderFor(symbols, nullptr);
}

std::shared_ptr<const PackageHeader> CachedPackageSource::Header(
    const std::shared_ptr<const CompilerSymbols>& symbols) const {
  return HeaderFor(*symbols, &symbols);
}

std::shared_ptr<const PackageHeader> CachedPackageSource::HeaderFor(
    const CompilerSymbols& symbols, const std::shared_ptr<const CompilerSymbols>* shared) const {
  return Remembered(mutex_, headers_, symbols, shared, [&] {
    return std::make_shared<const PackageHeader>(ParsePackageHeader(text_, symbols));
  });
}

std::vector<std::string> CachedPackageSource::ContainedUnits(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, contained_units_, symbols, nullptr,
                    [&] { return ParseContainsClause(text_, symbols); });
}

LibSuffix CachedPackageSource::Suffix(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, suffixes_, symbols, nullptr, [&] { return ParseLibSuffix(text_, symbols); });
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
