#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone {

enum class RegistryHive { LocalMachine, CurrentUser };

enum class RegistryValueType { String, ExpandString, DWord };

struct RegistryValue {
  RegistryValueType type = RegistryValueType::String;
  std::string text;          // String and ExpandString (UTF-8, unexpanded)
  std::uint32_t number = 0;  // DWord
};

// The registry as the system uses it. Key paths are relative to the hive,
// separated by backslashes, and matched without regard to case; a leading
// backslash is allowed. The value name "" is the key's default value.
// Enumerations answer in the registry's own order (for the registry file: file
// order, new entries last). Failures raise an Error that names the key.
class Registry {
 public:
  virtual ~Registry() = default;

  virtual bool KeyExists(RegistryHive hive, std::string_view key) const = 0;
  // Names of the direct subkeys; empty when the key does not exist.
  virtual std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const = 0;
  // Names of the key's values, the default value as ""; empty when the key does not exist.
  virtual std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const = 0;
  virtual std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                                 std::string_view name) const = 0;

  // Creates the key with its missing parents; an existing key is left as it is.
  virtual void CreateKey(RegistryHive hive, std::string_view key) = 0;
  // Writes the value, creating the key where needed.
  virtual void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                          const RegistryValue& value) = 0;
  // WriteValue, for a restore: where the registry keeps its values in order
  // (a registry file), the value then stands just before the value next_name
  // (last when next_name is empty), as it stood before a run moved or
  // deleted it. The Windows registry keeps no order of its own.
  virtual void WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                                const RegistryValue& value, std::string_view next_name) {
    static_cast<void>(next_name);
    WriteValue(hive, key, name, value);
  }
  // Answer whether something was deleted; a missing key or value is no error.
  virtual bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) = 0;
  // Deletes the key with all its subkeys and values.
  virtual bool DeleteKey(RegistryHive hive, std::string_view key) = 0;

  // The lock file that a run holds while it changes the machine that this
  // registry stands for (see TakeRunLock). By default, the one in the user's
  // application-data folder, as for the real registry; a registry file has
  // its own beside it, so that sandboxes stay apart.
  virtual std::string RunLockFile() const;
  // The folder of the journals of the runs on this machine (run_journal.h):
  // beside the run lock.
  virtual std::string JournalFolder() const;

  // A batch holds the changes made until its end in memory and writes them at
  // once: reads in between see them, and a batch that ends early (a stop, an
  // error) still writes what it holds. Batches nest; the outermost end writes.
  // By default (the Windows registry) every change is written at once anyway.
  // Use RegistryBatch rather than these two.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // Writes what the open batch holds now; the batch goes on. For a step that
  // deletes what a changed setting named: it must not go while the setting
  // on the machine still names it.
  virtual void WriteBatch() {}
  // Whether a batch holds its changes until its end (a registry file); else
  // every change reaches the machine at once.
  virtual bool HoldsBatches() const { return false; }
  // Drops the changes that the open batch holds, unwritten, and ends it with
  // its outer ones: for a run that cannot record them in its journal first.
  virtual void DiscardBatch() {}
};

// A batch of registry changes for the length of a scope. Commit ends it and
// raises what the write raised; a scope left without Commit (an exception on
// its way out) still writes the changes, and a failure then gives way to the
// exception already under way.
class RegistryBatch {
 public:
  explicit RegistryBatch(Registry& registry) : registry_(&registry) { registry_->BeginBatch(); }
  ~RegistryBatch();
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;

  void Commit();

 private:
  Registry* registry_;  // null once committed
};

// The machine's registry: the real one on Windows; elsewhere the registry file
// named by QUAYSTONE_REGISTRY, else $XDG_CONFIG_HOME/quaystone/registry.reg (or
// ~/.config/quaystone/registry.reg).
std::unique_ptr<Registry> OpenMachineRegistry();
// What OpenMachineRegistry reads, for messages: "the Windows registry", or
// "the registry file PATH".
std::string MachineRegistryName();

}  // namespace quaystone
