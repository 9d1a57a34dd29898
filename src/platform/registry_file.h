#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// The content of a registry file in the format that the Windows registry editor
// exports ("Windows Registry Editor Version 5.00" or "REGEDIT4", keys in
// brackets, "name"="text", dword:, hex(2): and the other hex types).
//
// Lines that no change touches are written back byte for byte as they were
// read, comments and blank lines included, so an unchanged UTF-8 file with
// CR LF line ends serialises to its own bytes; so do the lines of an unmarked
// file that holds a byte outside UTF-8 (read as Windows-1252, alone). Keys and values keep file order; new
// ones go last. A key named only as the parent of another exists where it first appears. Values of types that
// the system does not read (hex:, hex(7):, ...) are kept as they stand.
class RegistryFile {
 public:
  // An empty registry; file_name names the file in error messages.
  explicit RegistryFile(std::string file_name);
  ~RegistryFile();
  RegistryFile(RegistryFile&&) noexcept;
  RegistryFile& operator=(RegistryFile&&) noexcept;

  // Reads UTF-8 with or without byte-order mark, UTF-16LE with mark, CR LF or
  // LF; in an unmarked file each byte outside a UTF-8 sequence is Windows-1252. Empty bytes are an empty
  // registry. Raises an Error naming the file and the line of the first malformed line.
  static RegistryFile Parse(std::string_view bytes, std::string file_name);
  // UTF-8 without byte-order mark, CR LF line ends.
  std::string Serialize() const;

  // Whether the file holds any key at all.
  bool HasKeys() const { return !keys_.empty(); }

  // As in Registry; key paths are relative to the hive, "" is the hive itself.
  bool KeyExists(RegistryHive hive, std::string_view key) const;
  std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const;
  std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const;
  std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                         std::string_view name) const;

  // As in Registry; each answers whether the content changed.
  bool CreateKey(RegistryHive hive, std::string_view key);
  bool WriteValue(RegistryHive hive, std::string_view key, std::string_view name, const RegistryValue& value);
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name);
  // WriteValue, with the value then standing just before next_name (or last
  // when next_name is empty), moved there when it stood elsewhere; where
  // next_name is not in the key, it stays where WriteValue puts it.
  bool WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                        const RegistryValue& value, std::string_view next_name);
  bool DeleteKey(RegistryHive hive, std::string_view key);

 private:
  struct Entry;
  struct Key;

  Key& OpenSection(std::string_view trimmed, const std::string& line, std::size_t line_index);
  Key* FindKey(RegistryHive hive, std::string_view key) const;
  Key& EnsureKey(RegistryHive hive, std::string_view key);
  Key& AddKey(RegistryHive hive, std::string path);
  void GiveSection(Key& key, std::size_t order);
  std::string KeyDisplayName(const Key& key) const;

  std::string file_name_;
  std::string header_line_;
  std::vector<std::string> preamble_;       // comments and blank lines before the first key
  std::vector<std::unique_ptr<Key>> keys_;  // in order of first appearance
  std::unordered_map<std::string, Key*> keys_by_name_;
  std::size_t next_section_order_ = 0;
};

// A Registry kept in the registry file at path. A missing file is an empty
// registry. Every change is written through at once with WriteFileAtomically
// (creating the file's folder where needed), or inside a batch held in memory
// and written at the batch's end, once; either way the file is always the old
// one or the new one. A change is first made on the content as last read,
// which costs a look at the file's stamp only: one that leaves the content as
// it was reads and writes nothing. Reads pick up what another process wrote to
// the file since (with the batch's changes made again on it), but inside a
// batch only the first read looks at the file: the others answer from memory; a write always
// starts from the file's current content, and holds the lock file path +
// ".lock" from reading it to writing it, so that changes of two processes
// never write over each other. A file that held keys and has since become
// empty (another program writing it in place, say) is an error naming it,
// never read as an empty registry and written back. The run lock file is
// path + ".run.lock".
std::unique_ptr<Registry> OpenRegistryFile(std::string path);

}  // namespace quaystone
