/*
 * Passes each call unchanged to the wrapped registry and returns its answer, so that a decorator
 * derived from it need override only the calls it adds to. It keeps no state but the reference to
 * the inner registry; batches are counted and held by that registry or by a derived class. An
 * override reaches the real work by calling the inner registry.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// A Registry that hands every call to another one; a decorator overrides
// what it adds to.
class ForwardingRegistry : public Registry {
 public:
  // Only a reference is kept, so inner must outlive this object.
  explicit ForwardingRegistry(Registry& inner) : inner_(inner) {}

  Registry& Inner() const { return inner_; }

  bool KeyExists(RegistryHive hive, std::string_view key) const override {
    return inner_.KeyExists(hive, key);
  }
  std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const override {
    return inner_.SubKeyNames(hive, key);
  }
  std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const override {
    return inner_.ValueNames(hive, key);
  }
  std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                         std::string_view name) const override {
    return inner_.ReadValue(hive, key, name);
  }
  void CreateKey(RegistryHive hive, std::string_view key) override { inner_.CreateKey(hive, key); }
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override {
    inner_.WriteValue(hive, key, name, value);
  }
  // Goes straight to the inner registry's own WriteValueBefore, not through this object's
  // WriteValue: a decorator that must see every write overrides both.
  void WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                        const RegistryValue& value, std::string_view next_name) override {
    inner_.WriteValueBefore(hive, key, name, value, next_name);
  }
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override {
    return inner_.DeleteValue(hive, key, name);
  }
  bool DeleteKey(RegistryHive hive, std::string_view key) override { return inner_.DeleteKey(hive, key); }
  std::string RunLockFile() const override { return inner_.RunLockFile(); }
  std::string JournalFolder() const override { return inner_.JournalFolder(); }
  // The batch calls are forwarded one for one, so nested begins and ends reach the inner registry
  // with the same nesting. A decorator that overrides one of them still has to pass it on to keep
  // the pairs matched.
  void BeginBatch() override { inner_.BeginBatch(); }
  void EndBatch() override { inner_.EndBatch(); }
  void WriteBatch() override { inner_.WriteBatch(); }
  bool HoldsBatches() const override { return inner_.HoldsBatches(); }
  void DiscardBatch() override { inner_.DiscardBatch(); }

 private:
  Registry& inner_;
};

}  // namespace quaystone
