/*
 * Tests where an installation says that compiled packages (BPL) and their DCP files go. The source
 * depends on the version: fixed rules for the earliest RAD Studio, the registry's Library section
 * for classic IDEs and versions 3 and 4, and the option file from version 5 on. Each test passes
 * registry text, and option-file text where needed, to Open and compares the expanded folders.
 * Variables such as $(BDS) are replaced where a value is known, while $(LANGDIR) is expected to
 * stay as written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/error.h"
#include "installations/installation.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/native_path.h"
#include "support/registry_text.h"
#include "support/shared_fixtures.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// An IDE with the 32- and 64-bit Delphi compilers whose registry holds
// `user_keys` (registry-file text) besides its root folder.
class OutputPaths : public ::testing::Test {
 protected:
  // Set before Open runs, because the option file's location comes from the installation and has
  // to lie inside dir_. TearDown drops the override again so that it does not reach other tests.
  void SetUp() override { OverrideKnownFolder(KnownFolder::ApplicationData, dir_ / "AppData"); }
  void TearDown() override { OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt); }

  // May be called several times in one test. Each call rewrites the registry file and replaces the
  // installation, so a reference from an earlier call must not be used afterwards. env_options has
  // an effect for brBorlandDevStudio only.
  TJclBorRADToolInstallation& Open(TJclBorRADToolKind kind, const std::string& base_key,
                                   const std::string& version, const std::string& user_keys,
                                   const std::string& env_options = {}) {
    WriteFile(root_ + "/bin/dcc32.exe", "");
    WriteFile(root_ + "/bin/dcc64.exe", "");
    const std::string key = base_key + "\\" + version;
    WriteFile(dir_ / "registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" +
                                         key + "]\r\n\"RootDir\"=\"" + testing::RegText(root_ + PathDelim) +
                                         "\"\r\n\r\n" + user_keys);
    registry_ = OpenRegistryFile(dir_ / "registry.reg");
    if (kind == brBorlandDevStudio) {
      auto bds = std::make_unique<TJclBDSInstallation>(*registry_, base_key, version);
      // The file's name is known only once the object exists, so the content arrives after
      // construction. The tests thus rely on the option file being read when a path is asked for.
      if (!env_options.empty()) WriteFile(bds->EnvOptionsFileName(), env_options);
      ide_ = std::move(bds);
    } else {
      ide_ = std::make_unique<TJclBorRADToolInstallation>(*registry_, kind, base_key, version);
    }
    return *ide_;
  }

  TempDir dir_;
  // Initialised from dir_, which therefore has to be declared first.
  const std::string root_ = dir_ / "IDE";
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBorRADToolInstallation> ide_;
};

TEST_F(OutputPaths, ClassicAndEarlyRadStudioReadTheLibrarySection) {
  for (const auto& [kind, base_key, version, root_variable] :
       {std::tuple{brDelphi, "SOFTWARE\\Borland\\Delphi", "7.0", "$(DELPHI)"},
        std::tuple{brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "4.0", "$(BDS)"}}) {
    TJclBorRADToolInstallation& ide =
        Open(kind, base_key, version,
             std::string("[HKEY_CURRENT_USER\\") + base_key + "\\" + version +
                 "\\Library]\r\n\"Package DPL Output\"=\"" + root_variable + "/Projects/Bpl\"\r\n" +
                 "\"Package DCP Output\"=\"$(LANGDIR)/Dcp\"\r\n");
    // The variable for the IDE's root folder is expanded without doubling the delimiter, although
    // RootDir is stored with one at its end. $(LANGDIR) has no value here and comes back untouched
    // in the next check.
    EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), root_ + "/Projects/Bpl") << version;
    EXPECT_EQ(ide.GetDCPOutputPath(bpWin32), "$(LANGDIR)/Dcp") << version;
  }
}

TEST_F(OutputPaths, RadStudio1And2UseTheDefaultProjectsFolderAndTheRootFolder) {
  const std::string shell_folders =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
      "\"Personal\"=\"" +
      testing::RegText(testing::NativePath("/home/user/Documents")) + "\"\r\n\r\n";
  const std::string globals =
      "[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\BDS\\2.0\\Globals]\r\n"
      "\"DefaultProjectsDirectory\"=\"" +
      testing::RegText(testing::NativePath("/work/Projects/")) + "\"\r\n\r\n";

  // The user's default projects folder comes first. Its closing delimiter is not doubled when
  // "bpl" is appended.
  EXPECT_EQ(Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "2.0", shell_folders + globals)
                .GetBPLOutputPath(bpWin32),
            testing::NativePath("/work/Projects/bpl"));
  // Without that value the folder is built from the documents folder, the name "Borland Studio
  // Projects" and "bpl".
  EXPECT_EQ(
      Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "2.0", shell_folders).GetBPLOutputPath(bpWin32),
      testing::NativePath("/home/user/Documents/Borland Studio Projects/bpl"));
  // ide_ is the installation from the last Open. Its DCP folder lies below the IDE's root and does
  // not depend on the projects folder.
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), root_ + testing::NativePath("/lib"));

  // With neither key present nothing can be derived, so the error has to name both places that
  // could have supplied the folder.
  TJclBorRADToolInstallation& bare = Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "1.0", "");
  try {
    bare.GetBPLOutputPath(bpWin32);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("DefaultProjectsDirectory"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Shell Folders"), std::string::npos) << error.what();
  }
}

// Delphi 2005 and 2006 keep their output folders below $(BDSPROJECTSDIR):
// the IDE's own value where the user set one, else its default projects
// folder.
TEST_F(OutputPaths, RadStudio3And4ExpandTheProjectsFolderVariable) {
  const std::string shell_folders =
      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
      "\"Personal\"=\"" +
      testing::RegText(testing::NativePath("/home/user/Documents")) + "\"\r\n\r\n";
  // The doubled backslashes in the C++ literal reach the registry file as two, which its format
  // reads as one. The stored value is thus $(BDSPROJECTSDIR)\\Bpl with a single backslash, and
  // that backslash survives expansion on any platform.
  auto library = [](const char* version) {
    return std::string("[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\BDS\\") + version +
           "\\Library]\r\n\"Package DPL Output\"=\"$(BDSPROJECTSDIR)\\\\Bpl\"\r\n"
           "\"Package DCP Output\"=\"$(BDSPROJECTSDIR)\\\\Dcp\"\r\n\r\n";
  };
  auto section = [](const char* version, const char* name, const std::string& value_name,
                    const std::string& value) {
    return std::string("[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\BDS\\") + version + "\\" + name + "]\r\n\"" +
           value_name + "\"=\"" + testing::RegText(value) + "\"\r\n\r\n";
  };
  const std::string documents_projects = testing::NativePath("/home/user/Documents/Borland Studio Projects");
  struct Case {
    const char* version;
    std::string keys;
    std::string projects;
  };
  // The cases add one source at a time, and each new one outranks those before it: the documents
  // folder, then DefaultProjectsDirectory, then the BDSPROJECTSDIR environment value. In the last
  // case all three are set and the result is /mine\\Bpl.
  const Case cases[] = {
      {"3.0", shell_folders, documents_projects},
      {"4.0", shell_folders, documents_projects},
      {"4.0", shell_folders + section("4.0", "Globals", "DefaultProjectsDirectory", "/work/Projects"),
       "/work/Projects"},
      {"4.0",
       shell_folders + section("4.0", "Globals", "DefaultProjectsDirectory", "/work/Projects") +
           section("4.0", "Environment Variables", "BDSPROJECTSDIR", "/mine"),
       "/mine"},
  };
  for (const Case& c : cases) {
    TJclBorRADToolInstallation& ide =
        Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", c.version, c.keys + library(c.version));
    EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), c.projects + "\\Bpl") << c.version << " " << c.projects;
    EXPECT_EQ(ide.GetDCPOutputPath(bpWin32), c.projects + "\\Dcp") << c.version << " " << c.projects;
  }

  // Without a documents folder the variable cannot be known: an error that
  // says where the IDE's folder would come from, not a folder named after
  // the variable.
  TJclBorRADToolInstallation& bare =
      Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "4.0", library("4.0"));
  try {
    const std::string folder = bare.GetBPLOutputPath(bpWin32);
    ADD_FAILURE() << "no error, the folder " << folder;
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("BDSPROJECTSDIR"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Shell Folders"), std::string::npos) << error.what();
  }
}

TEST_F(OutputPaths, RadStudio5To8PreferTheCppBuilderPackageFolder) {
  const std::string user_keys =
      "[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\BDS\\5.0\\Library]\r\n"
      "\"Package DPL Output\"=\"/registry/bpl\"\r\n\"Package DCP Output\"=\"/registry/dcp\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\BDS\\5.0\\Environment Variables]\r\n"
      "\"BDSCOMMONDIR\"=\"/docs/RAD Studio/5.0\"\r\n";
  struct Case {
    std::string properties;
    std::string bpl;
    std::string dcp;
  };
  // The first case has an empty C++ element, which is skipped in favour of Win32DLLOutputPath. In
  // the second the C++ folder wins over Delphi's, while the absent DCP element falls back to the
  // registry. The third uses an element name that version 5.0 does not read, so both folders come
  // from the registry.
  const Case cases[] = {
      {"<CBuilderBPLOutputPath/><Win32DLLOutputPath>$(BDSCOMMONDIR)/Bpl</Win32DLLOutputPath>"
       "<Win32DCPOutput>$(BDSCOMMONDIR)/Dcp</Win32DCPOutput>",
       "/docs/RAD Studio/5.0/Bpl", "/docs/RAD Studio/5.0/Dcp"},
      {"<CBuilderBPLOutputPath>/cpp/bpl</CBuilderBPLOutputPath><Win32DLLOutputPath>/delphi/bpl</"
       "Win32DLLOutputPath>",
       "/cpp/bpl", "/registry/dcp"},
      {"<DelphiDLLOutputPath>/only/for/xe</DelphiDLLOutputPath>", "/registry/bpl", "/registry/dcp"},
  };
  for (const Case& c : cases) {
    TJclBorRADToolInstallation& ide =
        Open(brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "5.0", user_keys,
             "<Project><PropertyGroup>" + c.properties + "</PropertyGroup></Project>");
    EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), c.bpl) << c.properties;
    EXPECT_EQ(ide.GetDCPOutputPath(bpWin32), c.dcp) << c.properties;
  }
}

TEST_F(OutputPaths, RadStudio9AndLaterEvaluateThePlatformsGroup) {
  // The two conditions are written differently, one with spaces around "==", and both must select
  // their group.
  TJclBorRADToolInstallation& ide =
      Open(brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "19.0",
           "[HKEY_CURRENT_USER\\SOFTWARE\\Embarcadero\\BDS\\19.0\\Environment Variables]\r\n"
           "\"BDSCOMMONDIR\"=\"/docs/Studio/19.0\"\r\n",
           "\xEF\xBB\xBF<Project>\n"
           "    <PropertyGroup/>\n"
           "    <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\n"
           "        <DelphiDLLOutputPath>$(BDSCOMMONDIR)/Bpl</DelphiDLLOutputPath>\n"
           "        <DelphiDCPOutput>$(BDSCOMMONDIR)/Dcp</DelphiDCPOutput>\n"
           "    </PropertyGroup>\n"
           "    <PropertyGroup Condition=\"'$(Platform)' == 'Win64'\">\n"
           "        <CBuilderBPLOutputPath>$(BDSCOMMONDIR)/Bpl/$(PLATFORM)/cpp</CBuilderBPLOutputPath>\n"
           "        <DelphiDLLOutputPath>$(BDSCOMMONDIR)/Bpl/$(Platform)</DelphiDLLOutputPath>\n"
           "        <DelphiDCPOutput>$(BDSCOMMONDIR)/Dcp/$(Platform)/$(LANGDIR)</DelphiDCPOutput>\n"
           "    </PropertyGroup>\n"
           "</Project>\n");
  EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), "/docs/Studio/19.0/Bpl");
  EXPECT_EQ(ide.GetDCPOutputPath(bpWin32), "/docs/Studio/19.0/Dcp");
  // Win64 has both elements, and the C++ Builder one is preferred. $(PLATFORM) in capitals expands
  // like $(Platform): $(BDSCOMMONDIR)/Bpl/$(PLATFORM)/cpp becomes /docs/Studio/19.0/Bpl/Win64/cpp.
  EXPECT_EQ(ide.GetBPLOutputPath(bpWin64), "/docs/Studio/19.0/Bpl/Win64/cpp");
  EXPECT_EQ(ide.GetDCPOutputPath(bpWin64), "/docs/Studio/19.0/Dcp/Win64/$(LANGDIR)");
}

TEST_F(OutputPaths, TheRealOptionFileOfXe8) {
  const std::string fixture = testing::SharedFixture("envoptions/EnvOptions_xe8upd1.proj");
  // The fixture may be absent, and then the test is skipped rather than failed.
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "no shared fixtures here";
  const std::string original = ReadFile(fixture);
  // The derived type is needed for EnvOptionsFileName(). A cast to a reference throws
  // std::bad_cast if Open made another kind.
  auto& ide = dynamic_cast<TJclBDSInstallation&>(
      Open(brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "16.0",
           "[HKEY_CURRENT_USER\\SOFTWARE\\Embarcadero\\BDS\\16.0\\Environment Variables]\r\n"
           "\"BDSCOMMONDIR\"=\"/docs/Studio/16.0\"\r\n",
           original));
  // Separators are not unified: the slashes come from the environment value above and the
  // backslash from the option file.
  EXPECT_EQ(ide.GetBPLOutputPath(bpWin32), "/docs/Studio/16.0\\Bpl");
  EXPECT_EQ(ide.GetBPLOutputPath(bpWin64), "/docs/Studio/16.0\\Bpl\\Win64");
  EXPECT_EQ(ide.GetDCPOutputPath(bpWin64), "/docs/Studio/16.0\\Dcp\\Win64");

  EXPECT_TRUE(ide.AddToLibrarySearchPath("/vendor/lib", bpWin32));
  const std::string edited = ReadFile(ide.EnvOptionsFileName());
  const std::string entry = ";/vendor/lib";
  const std::size_t at = edited.find(entry);
  // This has to be fatal, because erase() would throw for the position npos.
  ASSERT_NE(at, std::string::npos);
  // Cutting the new entry out again must give the original file, which shows that nothing else was
  // reformatted. Comparing inside EXPECT_TRUE avoids printing two whole files on failure.
  EXPECT_TRUE(std::string(edited).erase(at, entry.size()) == original) << "only the new entry differs";
  EXPECT_TRUE(ide.RemoveFromLibrarySearchPath("/vendor/lib", bpWin32));
  EXPECT_TRUE(ReadFile(ide.EnvOptionsFileName()) == original);
}

}  // namespace
}  // namespace quaystone
