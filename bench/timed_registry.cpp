/*
 * Forwards registry calls to the inner registry and adds their number and duration to one
 * RegistryUse. Reads and changes go through the two timing templates, while batch ends are timed
 * by hand because only some of them count. After a change or a batch end the watched file's time
 * is compared with the last one seen, which shows whether the call reached the disk.
 */
#include "timed_registry.h"

#include <system_error>
#include <utility>

#include "platform/paths.h"

namespace quaystone::bench {
namespace {

std::filesystem::file_time_type WriteTime(const std::string& path) {
  std::error_code ignored;
  // With an error code the call does not throw; a file that cannot be read gives the minimum time,
  // which compares like any other.
  return std::filesystem::last_write_time(ToFsPath(path), ignored);
}

}  // namespace

void TimedRegistry::WatchFile(std::string path) {
  watched_file_ = std::move(path);
  // The present time is the baseline, so earlier writes are not counted.
  watched_time_ = WriteTime(watched_file_);
}

void TimedRegistry::CountFileWrite() {
  if (watched_file_.empty()) return;
  const std::filesystem::file_time_type time = WriteTime(watched_file_);
  // Several writes within one call, or a write that leaves the time unchanged, cannot be told
  // apart: one call adds at most 1.
  if (time != watched_time_) ++use_.file_writes;
  watched_time_ = time;
}

bool TimedRegistry::KeyExists(RegistryHive hive, std::string_view key) const {
  return TimeRead([&] { return inner_.KeyExists(hive, key); });
}

std::vector<std::string> TimedRegistry::SubKeyNames(RegistryHive hive, std::string_view key) const {
  return TimeRead([&] { return inner_.SubKeyNames(hive, key); });
}

std::vector<std::string> TimedRegistry::ValueNames(RegistryHive hive, std::string_view key) const {
  return TimeRead([&] { return inner_.ValueNames(hive, key); });
}

std::optional<RegistryValue> TimedRegistry::ReadValue(RegistryHive hive, std::string_view key,
                                                      std::string_view name) const {
  return TimeRead([&] { return inner_.ReadValue(hive, key, name); });
}

void TimedRegistry::CreateKey(RegistryHive hive, std::string_view key) {
  TimeChange([&] {
    inner_.CreateKey(hive, key);
    // TimeChange stores and returns the call's result, so a call without one has to supply a
    // dummy.
    return true;
  });
}

void TimedRegistry::WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                               const RegistryValue& value) {
  TimeChange([&] {
    inner_.WriteValue(hive, key, name, value);
    return true;
  });
}

bool TimedRegistry::DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) {
  return TimeChange([&] { return inner_.DeleteValue(hive, key, name); });
}

bool TimedRegistry::DeleteKey(RegistryHive hive, std::string_view key) {
  return TimeChange([&] { return inner_.DeleteKey(hive, key); });
}

void TimedRegistry::BeginBatch() {
  ++batch_depth_;
  inner_.BeginBatch();
}

void TimedRegistry::EndBatch() {
  const Stopwatch watch;
  inner_.EndBatch();
  // Only the end that brings the depth to 0 counts: two nested batches give one batch end, and the
  // inner end's time is dropped. The first test keeps an unmatched end from taking the depth below
  // 0.
  if (batch_depth_ > 0 && --batch_depth_ == 0) {
    ++use_.batch_ends;
    use_.batch_end_seconds += watch.Seconds();
  }
  CountFileWrite();
}

// Leaves batch_depth_ alone, as the batch goes on and its own end is still counted later.
void TimedRegistry::WriteBatch() {
  const Stopwatch watch;
  inner_.WriteBatch();
  ++use_.batch_ends;
  use_.batch_end_seconds += watch.Seconds();
  CountFileWrite();
}

}  // namespace quaystone::bench
