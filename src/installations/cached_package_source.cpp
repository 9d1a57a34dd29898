#include "installations/cached_package_source.h"

#include "base/encoding.h"
#include "installations/stamped_file_cache.h"

namespace quaystone {
namespace {

template <typename Value, typename Make>
const Value& Remembered(std::mutex& mutex, std::deque<std::pair<CompilerSymbols, Value>>& values,
                        const CompilerSymbols& symbols, Make make) {
  const auto find = [&]() -> const Value* {
    for (const auto& [known, value] : values) {
      if (known.compiler_version == symbols.compiler_version && known.defines == symbols.defines)
        return &value;
    }
    return nullptr;
  };
  {
    const std::lock_guard lock(mutex);
    if (const Value* value = find()) return *value;
  }
  Value value = make();
  const std::lock_guard lock(mutex);
  // Another thread may have made it meanwhile.
  if (const Value* known = find()) return *known;
  return values.emplace_back(symbols, std::move(value)).second;
}

}  // namespace

const PackageHeader& CachedPackageSource::Header(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, headers_, symbols, [&] { return ParsePackageHeader(text_, symbols); });
}

std::vector<std::string> CachedPackageSource::ContainedUnits(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, contained_units_, symbols, [&] { return ParseContainsClause(text_, symbols); });
}

LibSuffix CachedPackageSource::Suffix(const CompilerSymbols& symbols) const {
  return Remembered(mutex_, suffixes_, symbols, [&] { return ParseLibSuffix(text_, symbols); });
}

std::shared_ptr<const CachedPackageSource> ReadCachedPackageSource(const std::string& path) {
  static StampedFileCache<CachedPackageSource> cache;
  return cache.Get(path, [](const std::string& bytes) {
    return std::make_shared<const CachedPackageSource>(DecodeSourceText(bytes));
  });
}

std::shared_ptr<const std::string> ReadCachedText(const std::string& path) {
  static StampedFileCache<std::string> cache;
  return cache.Get(path, [](const std::string& bytes) { return std::make_shared<const std::string>(bytes); });
}

}  // namespace quaystone
