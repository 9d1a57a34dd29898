/*
 * Checks which IDEs are found from a registry and the files it points at, and which names, tools
 * and personalities they get. MachineBuilder gathers registry text and creates matching files
 * under a temporary folder; Open then writes the text to a .reg file and opens it. A
 * TJclBorRADToolInstallations built from that registry is compared with what the test expects.
 * Entries have to be added before Open, and the builder has to stay alive during detection because
 * it redirects the application-data folder to the temporary one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installations/installations.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/registry_text.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::RegText;
using testing::TempDir;
using testing::WriteFile;

// Builds a registry file and the IDE folders that it points at.
class MachineBuilder {
 public:
  // The redirection holds for the whole process, not just for this object, until the destructor
  // takes it back.
  explicit MachineBuilder(const TempDir& dir) : dir_(dir) {
    OverrideKnownFolder(KnownFolder::ApplicationData, dir_ / "appdata");
  }
  ~MachineBuilder() { OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt); }

  // An IDE key under HKLM with RootDir and App; the executable and the listed
  // tools are created in the IDE's folder unless with_executable is false.
  void AddIde(const std::string& key, const std::string& folder, const std::vector<std::string>& tools,
              bool with_executable = true) {
    const std::string root = dir_ / ("ides/" + folder + "/");
    const std::string exe = root + "bin" + PathDelim + "ide.exe";
    // The flag governs the executable alone. The tools are written either way, so a candidate
    // without its executable still has its compilers, and the missing file is what rules it out.
    if (with_executable) WriteFile(exe, "");
    for (const std::string& tool : tools) WriteFile(root + "bin" + PathDelim + tool, "");
    text_ += "[HKEY_LOCAL_MACHINE\\" + key + "]\r\n\"RootDir\"=\"" + RegText(root) + "\"\r\n\"App\"=\"" +
             RegText(exe) + "\"\r\n\r\n";
  }

  // Writes a subkey of the IDE's key with one value per personality: BCB becomes "BCB"="BCB
  // personality". The value name is what tells the personalities apart.
  void AddPersonalities(const std::string& key, const std::vector<std::string>& names) {
    text_ += "[HKEY_LOCAL_MACHINE\\" + key + "\\Personalities]\r\n@=\"RAD Studio\"\r\n";
    for (const std::string& name : names) text_ += "\"" + name + "\"=\"" + name + " personality\"\r\n";
    text_ += "\r\n";
  }

  // What a RAD Studio above version 4 needs besides its key.
  void AddUserFiles(const std::string& vendor, const std::string& version, const std::string& folder) {
    // The vendor and version must match those in the registry key, since EnvOptions.proj is looked
    // up per user below the application-data folder, while rsvars.bat lies in the IDE's own bin
    // folder.
    WriteFile(dir_ / ("appdata/" + vendor + "/BDS/" + version + "/EnvOptions.proj"), "<Project/>");
    WriteFile(dir_ / ("ides/" + folder + "/bin/rsvars.bat"), "@SET BDS=x\r\n");
  }

  // The text is joined as it stands, so it has to end with a line break for the next section to
  // start on its own line.
  void AddRaw(const std::string& text) { text_ += text; }

  // The file gets the text gathered so far. Entries added later do not reach it until Open is
  // called again, which overwrites the same registry.reg.
  std::unique_ptr<Registry> Open() {
    const std::string path = dir_ / "registry.reg";
    WriteFile(path, "Windows Registry Editor Version 5.00\r\n\r\n" + text_);
    return OpenRegistryFile(path);
  }

 private:
  // A reference, so the TempDir must outlive the builder; the tests declare it first for that
  // reason.
  const TempDir& dir_;
  std::string text_;
};

struct Expected {
  std::string name;
  std::string tag;
  TJclBorRADToolKind kind;
  TCommandLineTools tools;
  TJclBorPersonalities personalities;
};

// Mixes six valid IDEs with five candidates that must be dropped. Delphi 6.0 is one of the five:
// its key and dcc32.exe exist, but its executable does not.
TEST(Detection, FindsValidIdesInKeyOrderAndDropsInvalidCandidates) {
  TempDir dir;
  MachineBuilder machine(dir);
  machine.AddIde("SOFTWARE\\Borland\\Delphi\\7.0", "d7", {"dcc32.exe"});
  machine.AddIde("SOFTWARE\\Borland\\Delphi\\6.0", "d6-gone", {"dcc32.exe"}, /*with_executable=*/false);
  machine.AddIde("SOFTWARE\\Borland\\C++Builder\\6.0", "c6", {"bcc32.exe", "dcc32.exe", "make.exe"});
  machine.AddIde("SOFTWARE\\Borland\\BDS\\5.0", "bds5", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Borland\\BDS\\5.0", {"Delphi.Win32"});
  machine.AddUserFiles("Borland", "5.0", "bds5");
  // Listed before 18.0: detection keeps the registry's order, it does not sort.
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\19.0", "bds19", {"dcc32.exe", "dcc64.exe", "bcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\19.0", {"Delphi.Win32", "BCB"});
  machine.AddUserFiles("Embarcadero", "19.0", "bds19");
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\9.0", "bds9", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\9.0", {"Delphi.Win32"});
  machine.AddUserFiles("Embarcadero", "9.0", "bds9");
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\18.0", "bds18", {"dcc32.exe", "bcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\18.0", {"Delphi.Win32"});
  machine.AddUserFiles("Embarcadero", "18.0", "bds18");
  // Invalid candidates, one of each kind.
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\20.0", "no-exe", {"dcc32.exe"}, /*with_executable=*/false);
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\20.0", {"Delphi.Win32"});
  machine.AddUserFiles("Embarcadero", "20.0", "no-exe");
  // Has its executable and user files, but neither of its personalities is one that the valid IDEs
  // here rely on.
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\21.0", "no-personality", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\21.0", {"Delphi.NET", "VisualBasic"});
  machine.AddUserFiles("Embarcadero", "21.0", "no-personality");
  // No AddUserFiles call follows for 17.0, so both EnvOptions.proj and rsvars.bat are missing.
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\17.0", "no-envoptions", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\17.0", {"Delphi.Win32"});
  // Complete in every other respect, so the key name, which is no plain version number, is the
  // reason to drop it.
  machine.AddIde("SOFTWARE\\Embarcadero\\BDS\\19.0 Backup", "not-a-version", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Embarcadero\\BDS\\19.0 Backup", {"Delphi.Win32"});
  machine.AddUserFiles("Embarcadero", "19.0 Backup", "not-a-version");
  const auto registry = machine.Open();

  const TJclBorRADToolInstallations installations(*registry);

  // Personalities do not simply mirror the tools. 18.0 has bcc32.exe but lists no BCB, so it gets
  // no bpBCBuilder32; 19.0 lists BCB and gets it. With dcc64.exe present, 19.0 gets bpDelphi64 as
  // well, although its key names just Delphi.Win32. Delphi 7 and C++Builder 6 have no
  // Personalities key and are valid without one.
  const std::vector<Expected> expected = {
      {"Delphi 7", "d7", brDelphi, {clDcc32}, {bpDelphi32}},
      {"C++Builder 6", "c6", brCppBuilder, {clBcc32, clDcc32, clMake}, {bpBCBuilder32, bpDelphi32}},
      {"Delphi 2007", "d11", brBorlandDevStudio, {clDcc32}, {bpDelphi32}},
      {"RAD Studio 10.2",
       "d25",
       brBorlandDevStudio,
       {clDcc32, clDcc64, clBcc32},
       {bpDelphi32, bpDelphi64, bpBCBuilder32}},
      {"RAD Studio XE2", "d16", brBorlandDevStudio, {clDcc32}, {bpDelphi32}},
      {"RAD Studio 10.1", "d24", brBorlandDevStudio, {clDcc32, clBcc32}, {bpDelphi32}},
  };
  // Has to be an ASSERT, since the loop uses the expected size to index the installations.
  ASSERT_EQ(installations.Count(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TJclBorRADToolInstallation& ide = *installations.Installations(static_cast<int>(i));
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(ide.Name(), expected[i].name);
    EXPECT_EQ(ide.IDEVersionNumberStr(), expected[i].tag);
    EXPECT_EQ(ide.RadToolKind(), expected[i].kind);
    EXPECT_TRUE(ide.CommandLineTools() == expected[i].tools);
    EXPECT_TRUE(ide.Personalities() == expected[i].personalities);
    EXPECT_EQ(ide.PackageSourceFileExtension(), expected[i].kind == brCppBuilder ? ".bpk" : ".dpk");
  }
}

// The machine key is present but empty. It makes the version known, and RootDir and App must then
// be found under the same path in the user's key.
TEST(Detection, ReadsSettingsPerUserWhereTheMachineKeyLacksThem) {
  TempDir dir;
  MachineBuilder machine(dir);
  const std::string root = dir / "ides/d7/";
  const std::string exe = dir / "ides/d7/bin/delphi32.exe";
  WriteFile(exe, "");
  // The machine key only names the version; the folders stand in the user's key.
  machine.AddRaw(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Delphi\\7.0]\r\n\r\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\Delphi\\7.0]\r\n\"RootDir\"=\"" +
      RegText(root) + "\"\r\n\"App\"=\"" + RegText(exe) + "\"\r\n\r\n");
  const auto registry = machine.Open();

  const TJclBorRADToolInstallations installations(*registry);

  ASSERT_EQ(installations.Count(), 1);
  EXPECT_EQ(installations.Installations(0)->RootDir(), root);
  // The bin folder is derived from the user's RootDir and keeps a trailing separator.
  EXPECT_EQ(installations.Installations(0)->BinFolderName(), dir / "ides/d7/bin/");
}

TEST(Detection, ReadsTheMachineKeyBeforeTheUsersKey) {
  TempDir dir;
  MachineBuilder machine(dir);
  // No compiler is created: an executable is enough for Delphi 7 to count as installed.
  machine.AddIde("SOFTWARE\\Borland\\Delphi\\7.0", "d7", {});
  // Both keys have a RootDir and they differ, so the result shows which one was read first.
  machine.AddRaw("[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\Delphi\\7.0]\r\n\"RootDir\"=\"" +
                 RegText(dir / "ides/elsewhere/") + "\"\r\n\r\n");
  const auto registry = machine.Open();

  const TJclBorRADToolInstallations installations(*registry);

  ASSERT_EQ(installations.Count(), 1);
  EXPECT_EQ(installations.Installations(0)->RootDir(), dir / "ides/d7/");
}

TEST(Detection, Bds5NameFollowsItsPersonalities) {
  TempDir dir;
  MachineBuilder machine(dir);
  machine.AddIde("SOFTWARE\\Borland\\BDS\\5.0", "bds5", {"dcc32.exe"});
  machine.AddPersonalities("SOFTWARE\\Borland\\BDS\\5.0", {"BCB"});
  machine.AddUserFiles("Borland", "5.0", "bds5");
  const auto registry = machine.Open();

  const TJclBorRADToolInstallations installations(*registry);

  ASSERT_EQ(installations.Count(), 1);
  EXPECT_TRUE(installations.Installations(0)->Personalities() ==
              (TJclBorPersonalities{bpDelphi32, bpBCBuilder32}));
  EXPECT_EQ(installations.Installations(0)->Name(), "RAD Studio 2007");
}

TEST(Detection, AnyInstanceRunningComparesExecutablePaths) {
  TempDir dir;
  MachineBuilder machine(dir);
  machine.AddIde("SOFTWARE\\Borland\\Delphi\\7.0", "d7", {});
  const auto registry = machine.Open();
  // The App value names an empty ide.exe in the temporary folder, which no process can be running.
  EXPECT_FALSE(TJclBorRADToolInstallations(*registry).AnyInstanceRunning());

  // This test program stands for a running IDE.
  const std::string self = GetKnownFolder(KnownFolder::Executable) + PathDelim + "installations_tests" +
                           QUAYSTONE_EXECUTABLE_SUFFIX;
  // A second builder starts with empty text. Its Open replaces the registry.reg of the first one,
  // so a new registry object is opened for it.
  MachineBuilder running(dir);
  // App lies outside RootDir here, so the match has to come from the path of the executable and
  // not from the IDE's folder.
  running.AddRaw("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Delphi\\7.0]\r\n\"RootDir\"=\"" +
                 RegText(dir.path()) + "\"\r\n\"App\"=\"" + RegText(self) + "\"\r\n\r\n");
  const auto running_registry = running.Open();
  EXPECT_TRUE(TJclBorRADToolInstallations(*running_registry).AnyInstanceRunning());
}

}  // namespace
}  // namespace quaystone
