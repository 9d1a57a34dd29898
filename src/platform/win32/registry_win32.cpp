/*
 * Implements the Registry interface with the Windows registry calls. Each WindowsRegistry method
 * opens the key it needs through OpenKey or CreateOrOpenKey, works on it and lets Key close it on
 * return, so no handle lasts from one call to the next. Paths and names come in as UTF-8, are
 * widened for the system and narrowed on the way back. A key that OpenKey does not find makes
 * reads and deletes answer false, nullopt or an empty list, while writes create it; other failures
 * are thrown as Error.
 */
#include <vector>

#include "base/error.h"
#include "platform/registry.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

// The 32-bit IDEs keep their machine-wide keys in the 32-bit view, which a
// 64-bit program reaches only by asking for it; the user's keys are shared.
REGSAM ViewOf(RegistryHive hive) { return hive == RegistryHive::LocalMachine ? KEY_WOW64_32KEY : 0; }

HKEY RootOf(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Lets "\Software\X" and "Software\X" name the same key. The result is a view into the caller's
// text.
std::string_view WithoutLeadingBackslash(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  return key;
}

std::string KeyName(RegistryHive hive, std::string_view key) {
  std::string name = hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
  key = WithoutLeadingBackslash(key);
  if (!key.empty()) name += "\\" + std::string(key);
  return name;
}

// The words in doing must fit between "Cannot" and the key name. The status is passed in because
// registry functions return their error code instead of setting GetLastError.
[[noreturn]] void Fail(const std::string& doing, RegistryHive hive, std::string_view key, LSTATUS status) {
  throw Error("Cannot " + doing + " " + KeyName(hive, key) + ": " +
              win32::ErrorMessage(static_cast<DWORD>(status)));
}

// Owns one open key handle. Copying is deleted because two owners would close the same handle
// twice.
class Key {
 public:
  Key() = default;
  explicit Key(HKEY key) : key_(key) {}
  ~Key() {
    if (key_) ::RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }
  // For a Key that holds nothing yet: the system writes over key_, and a handle already there
  // would never be closed.
  HKEY* out() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

// Opens an existing key; false when it is not there. Any other failure (no
// access, say) is an error naming the key.
bool OpenKey(RegistryHive hive, std::string_view key, REGSAM access, Key& opened) {
  // The copy also supplies the terminating zero that the system call needs and a string_view does
  // not promise.
  const std::wstring path = win32::Widen(WithoutLeadingBackslash(key));
  const LSTATUS status = ::RegOpenKeyExW(RootOf(hive), path.c_str(), 0, access | ViewOf(hive), opened.out());
  if (status == ERROR_FILE_NOT_FOUND) return false;
  if (status != ERROR_SUCCESS) Fail("open", hive, key, status);
  return true;
}

// Creates the missing keys along the path as well; a key that already exists is opened with its
// contents untouched.
void CreateOrOpenKey(RegistryHive hive, std::string_view key, REGSAM access, Key& opened) {
  const std::wstring path = win32::Widen(WithoutLeadingBackslash(key));
  const LSTATUS status = ::RegCreateKeyExW(RootOf(hive), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           access | ViewOf(hive), nullptr, opened.out(), nullptr);
  if (status != ERROR_SUCCESS) Fail("create", hive, key, status);
}

std::string ValueDisplayName(std::string_view name) { return name.empty() ? "(Default)" : std::string(name); }

// The text of a REG_SZ or REG_EXPAND_SZ value, without the terminating zeros
// that the writer may or may not have stored.
std::string TextOf(const std::vector<BYTE>& data) {
  // The division drops an incomplete last character: 7 stored bytes give 3 characters.
  std::wstring_view text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
  return win32::Narrow(text);
}

class WindowsRegistry final : public Registry {
 public:
  // False means only that the key is absent; a key that exists but may not be opened throws.
  bool KeyExists(RegistryHive hive, std::string_view key) const override {
    Key opened;
    return OpenKey(hive, key, KEY_QUERY_VALUE, opened);
  }

  std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const override {
    Key opened;
    if (!OpenKey(hive, key, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, opened)) return {};
    std::vector<std::string> names;
    // Key names are at most 255 characters.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
      // Set anew each round, because the call takes the buffer size in length and overwrites it
      // with the name's length, without the terminating zero.
      DWORD length = static_cast<DWORD>(std::size(name));
      const LSTATUS status =
          ::RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) Fail("list the subkeys of", hive, key, status);
      names.push_back(win32::Narrow(std::wstring_view(name, length)));
    }
    return names;
  }

  std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const override {
    Key opened;
    if (!OpenKey(hive, key, KEY_QUERY_VALUE, opened)) return {};
    DWORD longest = 0;
    LSTATUS status = ::RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, &longest, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) Fail("read", hive, key, status);
    std::vector<std::string> names;
    // The reported longest name leaves out the terminating zero, which the buffer must hold too.
    // The extra character also keeps the size above zero, so doubling it below does grow it.
    std::wstring name(longest + 1, L'\0');
    for (DWORD index = 0;; ++index) {
      DWORD length = static_cast<DWORD>(name.size());
      status = ::RegEnumValueW(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status == ERROR_MORE_DATA) {  // a value added since the key was queried
        name.resize(name.size() * 2);
        // Cancels the loop's ++index so that the same value is asked for again with the larger
        // buffer. At index 0 the unsigned number wraps to its maximum and the increment brings it
        // back to 0.
        --index;
        continue;
      }
      if (status != ERROR_SUCCESS) Fail("list the values of", hive, key, status);
      names.push_back(win32::Narrow(std::wstring_view(name.data(), length)));
    }
    return names;
  }

  std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                         std::string_view name) const override {
    Key opened;
    if (!OpenKey(hive, key, KEY_QUERY_VALUE, opened)) return std::nullopt;
    const std::wstring wide_name = win32::Widen(name);
    std::vector<BYTE> data(256);
    DWORD type = 0;
    // Usually one round is enough. Longer data reports the size it needs and is read again,
    // repeatedly if another program makes the value grow in between.
    for (;;) {
      DWORD size = static_cast<DWORD>(data.size());
      const LSTATUS status =
          ::RegQueryValueExW(opened.get(), wide_name.c_str(), nullptr, &type, data.data(), &size);
      if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
      if (status == ERROR_MORE_DATA) {
        data.resize(size);
        continue;
      }
      if (status != ERROR_SUCCESS) {
        Fail("read the value \"" + ValueDisplayName(name) + "\" of", hive, key, status);
      }
      // Cuts the buffer to the bytes really stored; TextOf and the size check for REG_DWORD both
      // rely on this length.
      data.resize(size);
      break;
    }
    RegistryValue value;
    switch (type) {
      case REG_SZ:
      case REG_EXPAND_SZ:
        // An expandable text is returned as stored, with names such as %PATH% left unexpanded.
        value.type = type == REG_SZ ? RegistryValueType::String : RegistryValueType::ExpandString;
        value.text = TextOf(data);
        return value;
      case REG_DWORD:
        // A REG_DWORD that is not exactly four bytes long leaves the switch and ends in the error
        // below, so the four reads that follow stay within the data.
        if (data.size() != sizeof(DWORD)) break;
        value.type = RegistryValueType::DWord;
        // The lowest byte is stored first: bytes 01 02 00 00 give 0x0201, which is 513.
        value.number = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                       static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        return value;
      default:
        break;
    }
    throw Error("The value \"" + ValueDisplayName(name) + "\" of " + KeyName(hive, key) +
                " is neither a text nor a number (registry type " + std::to_string(type) + ")");
  }

  void CreateKey(RegistryHive hive, std::string_view key) override {
    Key opened;
    CreateOrOpenKey(hive, key, KEY_QUERY_VALUE, opened);
  }

  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override {
    Key opened;
    // Writing to a key that does not exist creates it first.
    CreateOrOpenKey(hive, key, KEY_SET_VALUE, opened);
    const std::wstring wide_name = win32::Widen(name);
    LSTATUS status;
    if (value.type == RegistryValueType::DWord) {
      const DWORD number = value.number;
      status = ::RegSetValueExW(opened.get(), wide_name.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&number), sizeof number);
    } else {
      const std::wstring text = win32::Widen(value.text);
      // Every type other than DWord and String is written as REG_EXPAND_SZ.
      const DWORD type = value.type == RegistryValueType::String ? REG_SZ : REG_EXPAND_SZ;
      // The size is in bytes and counts the terminating zero: "abc" is written as (3 + 1) * 2 = 8
      // bytes.
      status = ::RegSetValueExW(opened.get(), wide_name.c_str(), 0, type,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    if (status != ERROR_SUCCESS)
      Fail("write the value \"" + ValueDisplayName(name) + "\" of", hive, key, status);
  }

  // Answers whether there was a value to delete; a missing key and a missing value both give
  // false.
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override {
    Key opened;
    if (!OpenKey(hive, key, KEY_SET_VALUE, opened)) return false;
    const LSTATUS status = ::RegDeleteValueW(opened.get(), win32::Widen(name).c_str());
    if (status == ERROR_FILE_NOT_FOUND) return false;
    if (status != ERROR_SUCCESS)
      Fail("delete the value \"" + ValueDisplayName(name) + "\" of", hive, key, status);
    return true;
  }

  // Removes the key with everything below it. The parent is opened as well, because the last step
  // deletes the key by its name under the parent.
  bool DeleteKey(RegistryHive hive, std::string_view key) override {
    const std::string_view path = WithoutLeadingBackslash(key);
    // An empty path would open the root itself, and the tree deletion below would then empty the
    // whole hive.
    if (path.empty()) throw Error("Cannot delete " + KeyName(hive, key) + ": it is the root of the hive");
    // "Software\A\B" splits into parent "Software\A" and leaf "B"; "Software" alone has an empty
    // parent, which OpenKey takes as the root.
    const std::size_t split = path.rfind('\\');
    const std::string_view parent =
        split == std::string_view::npos ? std::string_view() : path.substr(0, split);
    const std::string_view leaf = split == std::string_view::npos ? path : path.substr(split + 1);
    Key opened_parent;
    if (!OpenKey(hive, parent, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE, opened_parent))
      return false;
    Key doomed;
    if (!OpenKey(hive, key, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | DELETE, doomed))
      return false;
    // Empties the key (subkeys and values), then removes it in the same view.
    LSTATUS status = ::RegDeleteTreeW(doomed.get(), nullptr);
    if (status == ERROR_SUCCESS) {
      // This call removes only a key without subkeys, so it has to follow the successful emptying.
      // It takes the view again as an argument.
      status = ::RegDeleteKeyExW(opened_parent.get(), win32::Widen(leaf).c_str(), ViewOf(hive), 0);
    }
    // Both keys were opened above, so something else removed the key in the meantime; that counts
    // as deleted.
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) Fail("delete", hive, key, status);
    return true;
  }
};

}  // namespace

std::unique_ptr<Registry> OpenMachineRegistry() { return std::make_unique<WindowsRegistry>(); }

std::string MachineRegistryName() { return "the Windows registry"; }

}  // namespace quaystone
