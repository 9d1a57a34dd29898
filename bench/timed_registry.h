#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "stopwatch.h"

namespace quaystone::bench {

// How often the registry was asked and how long it took.
struct RegistryUse {
  int reads = 0;
  double read_seconds = 0;
  int changes = 0;  // calls that may change the registry (held in memory inside a batch)
  double change_seconds = 0;
  int batch_ends = 0;  // ends of the outermost batches, and writes of a batch on its way
  double batch_end_seconds = 0;
  int file_writes = 0;  // times the watched file changed after a change or a batch end
};

// A Registry that hands every call to another one and times it, so that the
// benchmark can tell what the registry costs an install.
class TimedRegistry final : public Registry {
 public:
  explicit TimedRegistry(Registry& inner) : inner_(inner) {}

  const RegistryUse& Use() const { return use_; }
  void ResetUse() { use_ = {}; }
  // Counts the writes of the file that holds the registry (none watched: none counted).
  void WatchFile(std::string path);

  bool KeyExists(RegistryHive hive, std::string_view key) const override;
  std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const override;
  std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const override;
  std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                         std::string_view name) const override;
  void CreateKey(RegistryHive hive, std::string_view key) override;
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override;
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override;
  bool DeleteKey(RegistryHive hive, std::string_view key) override;
  void BeginBatch() override;
  void EndBatch() override;
  void WriteBatch() override;
  std::string RunLockFile() const override { return inner_.RunLockFile(); }
  std::string JournalFolder() const override { return inner_.JournalFolder(); }
  bool HoldsBatches() const override { return inner_.HoldsBatches(); }
  void DiscardBatch() override { inner_.DiscardBatch(); }

 private:
  template <typename Call>
  auto TimeRead(Call call) const {
    const Stopwatch watch;
    auto result = call();
    ++use_.reads;
    use_.read_seconds += watch.Seconds();
    return result;
  }
  template <typename Call>
  auto TimeChange(Call call) {
    const Stopwatch watch;
    auto result = call();
    ++use_.changes;
    use_.change_seconds += watch.Seconds();
    CountFileWrite();
    return result;
  }
  void CountFileWrite();

  Registry& inner_;
  mutable RegistryUse use_;
  int batch_depth_ = 0;
  std::string watched_file_;
  std::filesystem::file_time_type watched_time_{};
};

}  // namespace quaystone::bench
