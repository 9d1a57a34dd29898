// The Windows registry service against the system's real registry (Wine's,
// in the Windows build's test run): keys under a test root of the user's hive
// and of the machine's 32-bit view, removed again by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/registry.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

// The hive's name, so that the test names stay the same from build to build
// (found by argument-dependent lookup, so beside the hive's type).
void PrintTo(RegistryHive hive, std::ostream* out);
void PrintTo(RegistryHive hive, std::ostream* out) {
  *out << (hive == RegistryHive::LocalMachine ? "LocalMachine" : "CurrentUser");
}

namespace {

constexpr RegistryHive LM = RegistryHive::LocalMachine;
constexpr RegistryHive CU = RegistryHive::CurrentUser;

RegistryValue Text(std::string text, RegistryValueType type = RegistryValueType::String) {
  RegistryValue value;
  value.type = type;
  value.text = std::move(text);
  return value;
}

RegistryValue Number(std::uint32_t number) {
  RegistryValue value;
  value.type = RegistryValueType::DWord;
  value.number = number;
  return value;
}

// The key's value names as the raw API enumerates them: the registry's own
// order (insertion order on Windows, sorted by name under Wine).
std::vector<std::string> RawValueNames(RegistryHive hive, const std::string& key) {
  HKEY opened = nullptr;
  const HKEY root = hive == LM ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const REGSAM view = hive == LM ? KEY_WOW64_32KEY : 0;
  std::vector<std::string> names;
  if (::RegOpenKeyExW(root, win32::Widen(key).c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
    return names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (::RegEnumValueW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.push_back(win32::Narrow(std::wstring_view(name, length)));
  }
  ::RegCloseKey(opened);
  return names;
}

// Whether the key exists when looked up in the given view, with the raw API.
bool KeyInView(HKEY root, const wchar_t* key, REGSAM view) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, key, 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return false;
  ::RegCloseKey(opened);
  return true;
}

class RegistryWin32Test : public ::testing::TestWithParam<RegistryHive> {
 protected:
  // Per process, so that test programs running at once keep apart.
  const std::string root = "Software\\QuaystoneTest-" + std::to_string(::GetCurrentProcessId());
  std::unique_ptr<Registry> registry = OpenMachineRegistry();

  void TearDown() override {
    registry->DeleteKey(LM, root);
    registry->DeleteKey(CU, root);
  }
};

TEST_P(RegistryWin32Test, ValuesOfTheThreeTypesRoundTripInTheirOrder) {
  const RegistryHive hive = GetParam();
  const std::string key = root + "\\Globals";
  registry->WriteValue(hive, key, "RootDir", Text("C:\\Program Files (x86)\\Embarcadero\\Studio\\19.0\\"));
  registry->WriteValue(hive, key, "Path", Text("$(BDS)\\bin;Bücher", RegistryValueType::ExpandString));
  registry->WriteValue(hive, key, "", Text("default"));
  registry->WriteValue(hive, key, "Count", Number(0xFFFFFFFEu));
  registry->WriteValue(hive, key, "Empty", Text(""));

  std::vector<std::string> names = registry->ValueNames(hive, key);
  EXPECT_EQ(names, RawValueNames(hive, key));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"", "Count", "Empty", "Path", "RootDir"}));
  const auto path = registry->ReadValue(hive, "\\" + key, "path");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->type, RegistryValueType::ExpandString);
  EXPECT_EQ(path->text, "$(BDS)\\bin;Bücher");
  EXPECT_EQ(registry->ReadValue(hive, key, "RootDir")->text,
            "C:\\Program Files (x86)\\Embarcadero\\Studio\\19.0\\");
  EXPECT_EQ(registry->ReadValue(hive, key, "")->text, "default");
  EXPECT_EQ(registry->ReadValue(hive, key, "Count")->number, 0xFFFFFFFEu);
  EXPECT_EQ(registry->ReadValue(hive, key, "Empty")->text, "");
  EXPECT_FALSE(registry->ReadValue(hive, key, "Absent"));
  EXPECT_FALSE(registry->ReadValue(hive, root + "\\Absent", "RootDir"));

  EXPECT_TRUE(registry->DeleteValue(hive, key, "Path"));
  EXPECT_FALSE(registry->DeleteValue(hive, key, "Path"));
  EXPECT_EQ(registry->ValueNames(hive, key).size(), 4u);
  EXPECT_EQ(registry->ValueNames(hive, key), RawValueNames(hive, key));
}

TEST_P(RegistryWin32Test, KeysAreCreatedWithTheirParentsAndDeletedAsWholeTrees) {
  const RegistryHive hive = GetParam();
  registry->CreateKey(hive, root + "\\Package Cache\\dxCoreRS25.bpl\\Units");
  registry->WriteValue(hive, root + "\\Package Cache\\dxCoreRS25.bpl\\Units", "dxCore", Number(1));
  registry->CreateKey(hive, root + "\\Package Cache\\cxLibraryRS25.bpl");
  registry->CreateKey(hive, root + "\\Known Packages");
  EXPECT_TRUE(registry->KeyExists(hive, root + "\\package cache"));
  EXPECT_EQ(registry->SubKeyNames(hive, root + "\\Package Cache").size(), 2u);

  EXPECT_TRUE(registry->DeleteKey(hive, root + "\\Package Cache"));
  EXPECT_FALSE(registry->KeyExists(hive, root + "\\Package Cache"));
  EXPECT_FALSE(registry->DeleteKey(hive, root + "\\Package Cache"));
  EXPECT_EQ(registry->SubKeyNames(hive, root), std::vector<std::string>{"Known Packages"});
  EXPECT_TRUE(registry->SubKeyNames(hive, root + "\\Absent").empty());
}

TEST_P(RegistryWin32Test, AValueOfAnotherTypeIsAnErrorNamingKeyAndValue) {
  const RegistryHive hive = GetParam();
  registry->CreateKey(hive, root);
  HKEY key = nullptr;
  const REGSAM view = hive == LM ? KEY_WOW64_32KEY : 0;
  ASSERT_EQ(::RegOpenKeyExW(hive == LM ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, win32::Widen(root).c_str(),
                            0, KEY_SET_VALUE | view, &key),
            ERROR_SUCCESS);
  const BYTE bytes[] = {1, 2, 3};
  ::RegSetValueExW(key, L"Binary", 0, REG_BINARY, bytes, sizeof bytes);
  ::RegSetValueExW(key, L"Short", 0, REG_DWORD, bytes, 2);
  ::RegCloseKey(key);

  for (const char* name : {"Binary", "Short"}) {
    try {
      registry->ReadValue(hive, root, name);
      ADD_FAILURE() << name << " was read";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + name + "\""), std::string::npos)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(root), std::string::npos) << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothHives, RegistryWin32Test, ::testing::Values(LM, CU), [](const auto& test_case) {
  return test_case.param == LM ? "LocalMachine" : "CurrentUser";
});

TEST(RegistryWin32, TheMachineHiveIsReadInThe32BitViewWhereThe32BitIdesWrite) {
  const std::string root = "Software\\QuaystoneView-" + std::to_string(::GetCurrentProcessId());
  const std::wstring wide_root = win32::Widen(root);
  const auto registry = OpenMachineRegistry();
  registry->WriteValue(LM, root, "RootDir", Text("C:\\D7\\"));
  EXPECT_TRUE(KeyInView(HKEY_LOCAL_MACHINE, wide_root.c_str(), KEY_WOW64_32KEY));
  EXPECT_FALSE(KeyInView(HKEY_LOCAL_MACHINE, wide_root.c_str(), KEY_WOW64_64KEY));
  EXPECT_TRUE(KeyInView(HKEY_LOCAL_MACHINE, (L"Software\\Wow6432Node\\" + wide_root.substr(9)).c_str(),
                        KEY_WOW64_64KEY));
  EXPECT_TRUE(registry->DeleteKey(LM, root));
  EXPECT_FALSE(KeyInView(HKEY_LOCAL_MACHINE, wide_root.c_str(), KEY_WOW64_32KEY));
}

TEST(RegistryWin32, ErrorsNameTheKeyAndTheSystemsReason) {
  const auto registry = OpenMachineRegistry();
  try {
    registry->DeleteKey(CU, "");
    ADD_FAILURE() << "the hive itself was deleted";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("HKEY_CURRENT_USER"), std::string::npos) << error.what();
  }
  // A key name longer than the registry allows.
  const std::string too_long = "Software\\" + std::string(300, 'k');
  try {
    registry->CreateKey(CU, too_long);
    registry->DeleteKey(CU, too_long);
    ADD_FAILURE() << "a 300-letter key name was taken";
  } catch (const Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("HKEY_CURRENT_USER\\Software\\kkk"), std::string::npos) << message;
    EXPECT_NE(message.find("(error "), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quaystone
