// The registry-file reader: any bytes parse or raise an Error; what parses
// serialises to a file that parses to the same content, and a value written
// into it is read back after another round trip, nothing else changed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/error.h"
#include "fuzz_check.h"
#include "platform/registry_file.h"

namespace {

using quaystone::RegistryFile;
using quaystone::RegistryHive;
using quaystone::RegistryValue;

void DumpKey(const RegistryFile& file, RegistryHive hive, const std::string& key, std::string& dump) {
  dump += "[" + key + "]\n";
  for (const std::string& name : file.ValueNames(hive, key)) {
    dump += name + "=";
    try {
      const auto value = file.ReadValue(hive, key, name);
      if (!value) quaystone::fuzz::Fail("a value name listed cannot be read");
      dump += std::to_string(static_cast<int>(value->type)) + ":" + value->text + ":" +
              std::to_string(value->number) + "\n";
    } catch (const quaystone::Error&) {
      dump += "(a type that the system does not read)\n";  // kept as it stands
    }
  }
  for (const std::string& sub_key : file.SubKeyNames(hive, key)) {
    DumpKey(file, hive, key.empty() ? sub_key : key + "\\" + sub_key, dump);
  }
}

// Every key and value the system can read, in order.
std::string Dump(const RegistryFile& file) {
  std::string dump;
  for (const RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
    DumpKey(file, hive, "", dump);
  }
  return dump;
}

RegistryFile ParseOrAbort(std::string_view bytes) {
  try {
    return RegistryFile::Parse(bytes, "again.reg");
  } catch (const quaystone::Error&) {
    quaystone::fuzz::Fail("the serialised registry file does not parse");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RegistryFile file("fuzz.reg");
  try {
    file = RegistryFile::Parse(bytes, "fuzz.reg");
  } catch (const quaystone::Error&) {
    return 0;
  }
  const std::string serialized = file.Serialize();
  RegistryFile again = ParseOrAbort(serialized);
  if (again.Serialize() != serialized || Dump(again) != Dump(file))
    quaystone::fuzz::Fail("the round trip changed the file or its content");

  // A value whose text is the input's last line, as the system writes folder lists.
  std::string_view text =
      bytes.substr(bytes.find_last_of('\n') == std::string_view::npos ? 0 : bytes.find_last_of('\n') + 1);
  // Registry text ends at a NUL character, as in the Windows registry.
  if (!quaystone::IsValidUtf8(text) || text.find('\0') != std::string_view::npos) return 0;
  const RegistryValue value{quaystone::RegistryValueType::String, std::string(text), 0};
  constexpr std::string_view kKey = "Software\\Quaystone Fuzz";
  again.WriteValue(RegistryHive::CurrentUser, kKey, "Search Path", value);
  RegistryFile written = ParseOrAbort(again.Serialize());
  const auto read = written.ReadValue(RegistryHive::CurrentUser, kKey, "Search Path");
  if (!read || read->type != value.type || read->text != value.text)
    quaystone::fuzz::Fail("the written value does not read back");
  written.DeleteValue(RegistryHive::CurrentUser, kKey, "Search Path");
  file.CreateKey(RegistryHive::CurrentUser, kKey);
  file.DeleteValue(RegistryHive::CurrentUser, kKey, "Search Path");
  if (Dump(written) != Dump(file)) quaystone::fuzz::Fail("writing one value changed other content");

  // A key deleted, with all below it, stays deleted and takes nothing else.
  const auto top_keys = written.SubKeyNames(RegistryHive::LocalMachine, "");
  if (top_keys.empty()) return 0;
  written.DeleteKey(RegistryHive::LocalMachine, top_keys.front());
  const RegistryFile deleted = ParseOrAbort(written.Serialize());
  if (deleted.KeyExists(RegistryHive::LocalMachine, top_keys.front()) || Dump(deleted) != Dump(written)) {
    quaystone::fuzz::Fail("a deleted key came back or took other content");
  }
  return 0;
}
