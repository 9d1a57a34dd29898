#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine_fixture.h"
#include "support/scoped_variable.h"

namespace quaystone::testing {
namespace {

// The compiler's summary line carries its own timing.
Lines WithoutTimings(const Lines& lines) {
  static const std::regex timing(R"(\d+\.\d+ seconds)");
  Lines masked;
  for (const std::string& line : lines) masked.push_back(std::regex_replace(line, timing, "<t> seconds"));
  return masked;
}

struct RunOutcome {
  Lines log;
  std::string registry;
  std::string option_file;
};

// RAD Studio 10.2 with Win64 and C++Builder on the built-in catalogue, one
// package failing; the core takes longer than the rest, so that the compiles
// after it end before it does.
class ParallelInstallTest : public EngineTest {
 protected:
  RunOutcome InstallWith(int jobs) {
    std::filesystem::remove_all(ToFsPath(Root() + "/machine"));
    SandboxOptions options;
    options.ides = {{SandboxIde::RadStudio102, true, true, {}}};
    options.failing_packages = {"cxEditors"};
    BuildMachineWithOptions(options);
    WriteFile(Root() + "/times.txt", "dxCoreRS25 300\r\ndxGDIPlusRS25 200\r\n");
    const ScopedVariable times("DCCSIM_DELAY_FILE", Root() + "/times.txt");
    CreateInstaller();
    TJclBorRADToolInstallation* ide = Ide("RAD Studio 10.2");
    Installer().SetOptions(
        ide, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library, dxioInstallToCppBuilder});
    Installer().SetJobs(jobs);
    Installer().Install({ide});
    return {WithoutTimings(Recorder().Lines()), RegistryText(), OptionFileText(ide)};
  }
};

TEST_F(ParallelInstallTest, TheLogAndTheSettingsAreThoseOfTheSequentialRun) {
  const RunOutcome sequential = InstallWith(1);
  const RunOutcome parallel = InstallWith(6);
  ASSERT_GT(std::count(sequential.log.begin(), sequential.log.end(), "Compilation success"), 300);
  ASSERT_EQ(std::count(sequential.log.begin(), sequential.log.end(), "Error."), 2);  // Win32, Win64
  EXPECT_EQ(parallel.log, sequential.log);
  EXPECT_EQ(parallel.registry, sequential.registry);
  EXPECT_EQ(parallel.option_file, sequential.option_file);
}

}  // namespace
}  // namespace quaystone::testing
