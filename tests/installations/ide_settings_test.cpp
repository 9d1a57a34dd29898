/*
 * Checks what an installed IDE reports from its registry keys and its rsvars.bat: the known
 * packages and the variables used to expand paths. Each fixture test calls Open first, which
 * writes a registry file and an optional batch file below a temporary folder and builds the
 * installation object on them. The RsVars tests parse batch text directly and need no fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "installations/installation.h"
#include "installations/rsvars.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/registry_text.h"
#include "support/shared_fixtures.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

constexpr const char* kBdsKey = "SOFTWARE\\Embarcadero\\BDS\\19.0";

class IdeSettings : public ::testing::Test {
 protected:
  // user_key_body is appended as raw registry text, so it must bring its own key header and CR LF
  // line ends. With an empty rsvars no batch file is written. registry_ and ide_ are null until
  // this has run.
  void Open(const std::string& user_key_body, const std::string& rsvars = "") {
    root_ = dir_ / "Studio/19.0";
    if (!rsvars.empty()) WriteFile(root_ + "/bin/rsvars.bat", rsvars);
    WriteFile(dir_ / "registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" +
                                         std::string(kBdsKey) + "]\r\n\"RootDir\"=\"" +
                                         testing::RegText(root_ + PathDelim) + "\"\r\n\r\n" + user_key_body);
    registry_ = OpenRegistryFile(dir_ / "registry.reg");
    ide_ = std::make_unique<TJclBDSInstallation>(*registry_, "SOFTWARE\\Embarcadero\\BDS", "19.0");
  }

  TempDir dir_;
  std::string root_;
  // ide_ is built on this registry; being declared after it, it is destroyed first.
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBDSInstallation> ide_;
};

// '$' sorts before '/', which puts the /opt entry last. Ignoring case puts bcbie250 before
// dclib250, whereas a case-sensitive order would place $(BDS) ahead of $(bds).
TEST_F(IdeSettings, KnownPackagesAreSortedByNameAndExpanded) {
  Open("[HKEY_CURRENT_USER\\" + std::string(kBdsKey) +
       "\\Known Packages]\r\n"
       "\"/opt/vendor/Library/RAD Studio 10.2/dxCoreRS25.bpl\"=\"ExpressCore Library\"\r\n"
       "\"$(BDS)/bin/dclib250.bpl\"=\"InterBase Express Components\"\r\n"
       "\"$(bds)/Bin/bcbie250.bpl\"=\"Embarcadero C++Builder Internet Explorer Components Package\"\r\n"
       "\"$(LANGDIR)/unknown250.bpl\"=\"(Untitled)\"\r\n\r\n");

  const RegisteredPackages& packages = ide_->IdePackages();

  // Sorted by the stored names, ignoring case, then expanded.
  ASSERT_EQ(packages.Count(), 4);
  // RootDir ends with a path delimiter, yet the expanded $(BDS) does not, so a single separator
  // precedes Bin.
  EXPECT_EQ(packages.PackageFileNames(0), root_ + "/Bin/bcbie250.bpl");
  EXPECT_EQ(packages.PackageFileNames(1), root_ + "/bin/dclib250.bpl");
  EXPECT_EQ(packages.PackageFileNames(2), "$(LANGDIR)/unknown250.bpl");
  EXPECT_EQ(packages.PackageFileNames(3), "/opt/vendor/Library/RAD Studio 10.2/dxCoreRS25.bpl");
  EXPECT_EQ(packages.PackageDescriptions(1), "InterBase Express Components");
}

TEST_F(IdeSettings, IdePackagesAreReadOnFirstUseAndOnRefresh) {
  Open("");
  EXPECT_EQ(ide_->IdePackages().Count(), 0);
  ide_->ConfigData().WriteString("Known Packages", "/lib/dxCoreRS25.bpl", "Core");
  // Still zero: the first call above read the empty list and kept it, so the entry written since
  // then shows up only after a refresh.
  EXPECT_EQ(ide_->IdePackages().Count(), 0);
  ide_->RefreshIdePackages();
  ASSERT_EQ(ide_->IdePackages().Count(), 1);
  EXPECT_EQ(ide_->IdePackages().PackageFileNames(0), "/lib/dxCoreRS25.bpl");
}

TEST_F(IdeSettings, VariablesComeFromPlatformIdeSettingsRsvarsThenProcess) {
  Open("[HKEY_CURRENT_USER\\" + std::string(kBdsKey) +
           "\\Environment Variables]\r\n"
           "\"BDSCOMMONDIR\"=\"/docs/common\"\r\n"
           "\"LANGDIR\"=\"DE\"\r\n"
           "\"EMPTY\"=\"\"\r\n\r\n",
       "@SET BDS=/elsewhere/Studio/19.0\r\n@SET LANGDIR=EN\r\n@SET BDSUSERDIR=/docs/user\r\n"
       "@SET PLATFORM=\r\n@SET FrameworkDir=/fw\r\ncmd /k \"msbuild x.cbproj\"\r\n");
  // Both are set before Variables() is called, so that they are in the process environment when it
  // runs. EMPTY also stands in the IDE's settings with an empty value, which does not hide the one
  // from the process.
  setenv("QUAYSTONE_TEST_ONLY_VAR", "from-process", 1);
  setenv("EMPTY", "process-empty-fallback", 1);

  const VariableExpander win64 = ide_->Variables(bpWin64);

  // rsvars.bat overrides the folder derived from RootDir; the IDE's settings
  // override rsvars.bat; $(Platform) is always the platform asked for.
  EXPECT_EQ(win64.Expand("$(BDS)/lib/$(Platform)/release"), "/elsewhere/Studio/19.0/lib/Win64/release");
  // BDSLIB and BDSINCLUDE are built from RootDir and do not follow the BDS that rsvars.bat
  // overrides.
  EXPECT_EQ(win64.Expand("$(bdslib)|$(BDSINCLUDE)"),
            root_ + PathDelim + "lib|" + root_ + PathDelim + "include");
  EXPECT_EQ(win64.Expand("$(BDSCOMMONDIR)|$(bdsuserdir)"), "/docs/common|/docs/user");
  EXPECT_EQ(win64.Expand("$(LANGDIR)|$(FrameworkDir)"), "DE|/fw");
  EXPECT_EQ(win64.Expand("$(quaystone_test_only_var)|$(EMPTY)"), "from-process|process-empty-fallback");
  // An unknown name, an empty name and an unclosed reference are left as written.
  EXPECT_EQ(win64.Expand("$(Configuration)/$()/$(BDS"), "$(Configuration)/$()/$(BDS");
  EXPECT_EQ(ide_->Variables(bpWin32).Expand("$(PLATFORM)"), "Win32");
  // The environment belongs to the whole test process, so the variables would otherwise remain for
  // later tests.
  unsetenv("QUAYSTONE_TEST_ONLY_VAR");
  unsetenv("EMPTY");
}

// SET counts in either case, with or without a leading @, but SETX does not. Blanks around the
// line are trimmed; an empty value is kept, while a line with an empty name is dropped.
TEST(RsVars, ReadsSetLinesOnly) {
  const auto variables = ParseRsVars(
      "@SET BDS=C:\\Program Files (x86)\\Embarcadero\\Studio\\22.0\r\n"
      "  set lower=value with blanks  \r\n"
      "@SET PLATFORM=\r\n"
      "cmd /k \"msbuild x.cbproj\"\r\n"
      "@SET =nothing\r\n"
      "@SETX=not a set line\n");
  ASSERT_EQ(variables.size(), 3u);
  EXPECT_EQ(variables[0], (std::pair<std::string, std::string>{
                              "BDS", "C:\\Program Files (x86)\\Embarcadero\\Studio\\22.0"}));
  EXPECT_EQ(variables[1], (std::pair<std::string, std::string>{"lower", "value with blanks"}));
  EXPECT_EQ(variables[2], (std::pair<std::string, std::string>{"PLATFORM", ""}));
}

TEST(RsVars, ReadsTheRealFiles) {
  const std::string file = testing::SharedFixture("rsvars/rsvars_22.0_shaked123456.bat");
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared fixtures here";
  const auto variables = ReadRsVarsFile(file);
  ASSERT_FALSE(variables.empty());
  EXPECT_EQ(variables[0].first, "BDS");
  EXPECT_EQ(variables[0].second, "C:\\Program Files (x86)\\Embarcadero\\Studio\\22.0");
}

}  // namespace
}  // namespace quaystone
