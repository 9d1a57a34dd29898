/*
 * Checks how installed IDEs are detected and queried, against a made-up machine instead of the
 * real one. Machine() lays out a Studio folder of empty tool files, a settings folder and a
 * registry file, then opens that file as the registry. Each fixture test builds a TDxIDEs list
 * from it and asks about the single installation found. Machine() has to run before the list is
 * built, because it also redirects the ApplicationData folder, a setting that lives outside the
 * fixture until TearDown.
 */
#include "ide/dx_ide.h"

#include <gtest/gtest.h>

#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/registry_text.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A machine with one RAD Studio 10.2 whose bin folder holds the given tools.
class DxIde : public ::testing::Test {
 protected:
  // Without this, later tests would still be given the application data path inside this test's
  // temporary folder.
  void TearDown() override { OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt); }

  std::unique_ptr<Registry> Machine(const std::vector<std::string>& tools, const std::string& bcb) {
    return Machine(dir_, tools, bcb);
  }

  // Takes the folder as a parameter so that one test can build several machines. An empty bcb
  // still writes the BCB value, only with no text, so the personality is present but blank.
  static std::unique_ptr<Registry> Machine(const TempDir& dir, const std::vector<std::string>& tools,
                                           const std::string& bcb) {
    OverrideKnownFolder(KnownFolder::ApplicationData, dir / "appdata");
    const std::string root = dir / "Studio/19.0/";
    for (const std::string& file : tools) WriteFile(root + "bin/" + file, "");
    WriteFile(root + "bin/bds.exe", "");
    WriteFile(root + "bin/rsvars.bat", "@SET BDS=" + root + "\r\n");
    WriteFile(dir / "appdata/Embarcadero/BDS/19.0/EnvOptions.proj", "<Project/>");
    WriteFile(dir / "registry.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Embarcadero\\BDS\\19.0]\r\n\"RootDir\"=\"" +
                  testing::RegText(root) + "\"\r\n\"App\"=\"" +
                  testing::RegText(root + "bin" + PathDelim + "bds.exe") +
                  "\"\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Embarcadero\\BDS\\19.0\\Personalities]\r\n"
                  "\"Delphi.Win32\"=\"Delphi\"\r\n\"BCB\"=\"" +
                  bcb + "\"\r\n\r\n");
    return OpenRegistryFile(dir / "registry.reg");
  }

  TempDir dir_;
};

TEST_F(DxIde, IndexOfComparesIdentity) {
  const auto registry = Machine({"dcc32.exe"}, "C++Builder");
  const TDxIDEs ides(*registry);
  const TDxIDEs others(*registry);
  ASSERT_EQ(ides.Count(), 1);
  EXPECT_EQ(ides.IndexOf(ides.Installations(0)), 0);
  // The same IDE, detected by another list, is another object.
  EXPECT_EQ(ides.IndexOf(others.Installations(0)), -1);
  EXPECT_EQ(ides.IndexOf(nullptr), -1);
}

TEST_F(DxIde, CapabilitiesFollowToolsAndPersonalities) {
  struct Case {
    std::vector<std::string> tools;
    std::string bcb;
    bool win64;
    bool cpp_builder;
  };
  const Case cases[] = {
      {{"dcc32.exe", "dcc64.exe"}, "C++Builder", true, true},
      // bcc32.exe alone does not make a C++Builder personality.
      {{"dcc32.exe", "bcc32.exe"}, "", false, false},
      {{"dcc32.exe"}, "C++Builder", false, true},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since Machine() adds files and removes none: in a shared one,
    // dcc64.exe from the first case would still be there in the second, where win64 must be false.
    // Declared first, it also outlives the registry and the list.
    TempDir machine_dir;
    const auto registry = Machine(machine_dir, c.tools, c.bcb);
    const TDxIDEs ides(*registry);
    ASSERT_EQ(ides.Count(), 1);
    const auto& ide = *ides.Installations(0);
    EXPECT_EQ(IDESupportsWin64(ide), c.win64);
    EXPECT_EQ(IDESupportsCppBuilder(ide), c.cpp_builder);
    EXPECT_TRUE(IsRADStudio(ide));
  }
}

TEST_F(DxIde, EnvironmentVariablesLiveInTheUsersSettings) {
  const auto registry = Machine({"dcc32.exe"}, "");
  const TDxIDEs ides(*registry);
  auto& ide = *ides.Installations(0);

  EXPECT_EQ(GetIDEEnvironmentVariable(ide, "DXVCL"), "");
  // Deleting what is not there changes nothing and raises nothing.
  const std::string before = testing::ReadFile(dir_ / "registry.reg");
  // An empty value means delete.
  SetIDEEnvironmentVariable(ide, "DXVCL", "");
  EXPECT_EQ(testing::ReadFile(dir_ / "registry.reg"), before);

  SetIDEEnvironmentVariable(ide, "DXVCL", "/src/DevExpress VCL");
  // Stored as "DXVCL" and read as "dxvcl": the lookup ignores case.
  EXPECT_EQ(GetIDEEnvironmentVariable(ide, "dxvcl"), "/src/DevExpress VCL");
  // Read past the helper functions to pin the location: the current user's hive, although the IDE
  // itself is registered under the local machine.
  const auto stored = registry->ReadValue(RegistryHive::CurrentUser,
                                          "SOFTWARE\\Embarcadero\\BDS\\19.0\\Environment Variables", "DXVCL");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->text, "/src/DevExpress VCL");

  SetIDEEnvironmentVariable(ide, "DXVCL", "");
  EXPECT_EQ(GetIDEEnvironmentVariable(ide, "DXVCL"), "");
}

// The array is indexed by the platform enum, so reordering one without the other fails here.
TEST(DxIdePlatformNames, NamesInPlatformOrder) {
  EXPECT_STREQ(DxIDEPlatformNames[bpWin32], "Win32");
  EXPECT_STREQ(DxIDEPlatformNames[bpWin64], "Win64");
  EXPECT_STREQ(DxIDEPlatformNames[bpOSX32], "OSX32");
}

}  // namespace
}  // namespace quaystone
