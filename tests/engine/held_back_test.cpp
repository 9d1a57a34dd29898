/*
 * Checks that an install run compiles no package whose requires clause cannot be met, and that it
 * logs the reason instead of an error. Each test builds a fresh machine, edits a .dpk source on
 * it, creates the installer and runs it, then judges the run by the recorded log lines alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"

namespace quaystone::testing {
namespace {

// Puts a package into the requires clause of a package source.
void AddRequirement(const std::string& file, const std::string& package) {
  std::string text = ReadFile(file);
  const std::size_t at = text.find("requires\r\n");
  ASSERT_NE(at, std::string::npos) << file;
  // The 10 skips "requires" (8 characters) and its line break, so the package becomes the first
  // entry; its trailing comma relies on an entry already following.
  text.insert(at + 10, "  " + package + ",\r\n");
  WriteFile(file, text);
}

// RAD Studio 10.2, Win32 only, with one job and with several.
class HeldBackTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void Prepare() {
    // The loop below prepares a machine per case, so the source edited for the case before must
    // not survive.
    std::filesystem::remove_all(ToFsPath(Root() + "/machine"));
    BuildMachine({{SandboxIde::RadStudio102, false, false, {}}});
    WriteProfile(kCoreAndGdiPlusProfile);
  }
  TJclBorRADToolInstallation* Start() {
    // Needs Prepare first: the installer is built on the registry that BuildMachine opens.
    CreateInstaller();
    Installer().SetJobs(GetParam());
    return Ide("RAD Studio 10.2");
  }
  std::string Source(const std::string& component, const std::string& package) {
    return VendorPath(component + "/Packages/" + package + ".dpk");
  }
};

TEST_P(HeldBackTest, ACycleIsReportedOnceAndWhatRequiresItIsHeldBack) {
  Prepare();
  // Closes the cycle, as dcldxCoreRS25 already requires dxCoreRS25.
  AddRequirement(Source("ExpressCore Library", "dxCoreRS25"), "dcldxCoreRS25");
  TJclBorRADToolInstallation* ide = Start();
  Installer().Install({ide});

  const Lines& lines = Recorder().Lines();
  EXPECT_EQ(
      Recorder().Count("The packages dxCoreRS25, dcldxCoreRS25 require each other; they are not compiled"),
      1u);
  // Matched by prefix because the source's path follows; Count compares whole lines.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("Compiling package"); }),
            0);
  // This line belongs to dxGDIPlusRS25, which stands outside the cycle.
  EXPECT_EQ(Recorder().Count("Not compiled: the required package dxCoreRS25 was not compiled for Win32"), 1u);
  EXPECT_EQ(Recorder().Count("Error."), 0u);
  EXPECT_EQ(lines.back(), "Finished!");
}

// One requirement added to a source; the line that the package gets, and the
// other two packages compile.
TEST_P(HeldBackTest, ARequirementThatCannotHaveBeenCompiledHoldsThePackageBack) {
  struct Case {
    const char* component;
    const char* package;
    const char* requirement;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {"ExpressGDI+ Library", "dxGDIPlusRS25", "dxGDIPlusRS25",
            "The package dxGDIPlusRS25 requires itself; it is not compiled"},
           // Later in the build order: not compiled when the package's turn comes.
           {"ExpressCore Library", "dcldxCoreRS25", "dxGDIPlusRS25",
            "Not compiled: the required package dxGDIPlusRS25 was not compiled for Win32"},
       }) {
    SCOPED_TRACE(c.package + std::string(" requires ") + c.requirement);
    Prepare();
    AddRequirement(Source(c.component, c.package), c.requirement);
    TJclBorRADToolInstallation* ide = Start();
    Installer().Install({ide});
    EXPECT_EQ(Recorder().Count(c.line), 1u);
    // Three packages for Win32 alone, less the one held back, leave two compiles.
    EXPECT_EQ(Recorder().Count("Compilation success"), 2u);
    EXPECT_EQ(Recorder().Count("Compilation failure"), 0u);
  }
}

// Both job counts must give the same lines and counts.
INSTANTIATE_TEST_SUITE_P(Jobs, HeldBackTest, ::testing::Values(1, 4));

}  // namespace
}  // namespace quaystone::testing
