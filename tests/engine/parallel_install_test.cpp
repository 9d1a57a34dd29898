#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <thread>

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

// The lines before each "Error." of the log, for a failure's message: which
// package failed, and how, when a run fails more often than it should.
std::string ErrorContext(const Lines& log) {
  std::string context;
  for (size_t index = 0; index < log.size(); ++index) {
    if (log[index] != "Error.") continue;
    for (size_t line = index >= 8 ? index - 8 : 0; line <= index; ++line) context += log[line] + "\n";
    context += "--\n";
  }
  return context;
}

struct RunOutcome {
  Lines log;
  std::string registry;
  std::string option_file;
  std::vector<std::string> files;  // the machine's, outside the vendor folder
};

// RAD Studio 10.2 with Win64 and C++Builder on the built-in catalogue, one
// package failing; the core takes longer than the rest, so that the compiles
// after it end before it does.
class ParallelInstallTest : public EngineTest {
 protected:
  // arrange runs once the installer is made, before the install.
  RunOutcome InstallWith(int jobs, const std::function<void(TJclBorRADToolInstallation*)>& arrange = {}) {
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
    if (arrange) arrange(ide);
    Installer().Install({ide});
    std::vector<std::string> files;
    for (const auto& [file, bytes] : MachineSnapshot()) files.push_back(file);
    return {WithoutTimings(Recorder().Lines()), RegistryText(), OptionFileText(ide), files};
  }

  // RAD Studio 10.2 without C++Builder on the built-in catalogue, four jobs,
  // the compiler simulator doing no work and logging each run to
  // CompileLog().
  TJclBorRADToolInstallation* LoggingMachine(bool win64) {
    BuildMachine({{SandboxIde::RadStudio102, win64, false, {}}});
    no_work_.emplace("DCCSIM_NO_WORK", "1");
    compile_log_ = Root() + "/dccsim.log";
    log_.emplace("DCCSIM_LOG", compile_log_);
    CreateInstaller();
    Installer().SetJobs(4);
    return Ide("RAD Studio 10.2");
  }
  const std::string& CompileLog() const { return compile_log_; }

 private:
  std::optional<ScopedVariable> no_work_;
  std::optional<ScopedVariable> log_;
  std::string compile_log_;
};

TEST_F(ParallelInstallTest, TheLogAndTheSettingsAreThoseOfTheSequentialRun) {
  const RunOutcome sequential = InstallWith(1);
  const RunOutcome parallel = InstallWith(6);
  ASSERT_GT(std::count(sequential.log.begin(), sequential.log.end(), "Compilation success"), 300);
  ASSERT_EQ(std::count(sequential.log.begin(), sequential.log.end(), "Error."), 2)  // Win32, Win64
      << ErrorContext(sequential.log);
  EXPECT_EQ(parallel.log, sequential.log);
  EXPECT_EQ(parallel.registry, sequential.registry);
  EXPECT_EQ(parallel.option_file, sequential.option_file);
  // The uninstall, which runs beside the first compiles, deletes none of their files.
  EXPECT_EQ(parallel.files, sequential.files);
}

// Every ready compile waits in the workers' queue; a stop lets those that
// have begun end and come out, and the queued ones never run.
TEST_F(ParallelInstallTest, AStopRunsNoneOfTheQueuedCompiles) {
  BuildMachine({{SandboxIde::RadStudio102, false, false, {}}});
  const ScopedVariable no_work("DCCSIM_NO_WORK", "1");
  const ScopedVariable delay("DCCSIM_DELAY_MS", "20");
  CreateInstaller();
  TJclBorRADToolInstallation* ide = Ide("RAD Studio 10.2");
  constexpr int kJobs = 3;
  Installer().SetJobs(kJobs);
  std::set<std::string> begun;
  Installer().SetOnUpdateCompiling(
      [&](const std::vector<std::string>& compiling) { begun.insert(compiling.begin(), compiling.end()); });
  std::size_t begun_at_stop = 0;
  int compiled = 0;
  Recorder().on_state_text = [&](const std::string& text) {
    if (text != "Compilation success" || ++compiled != 40) return;
    begun_at_stop = begun.size();
    Installer().Stop();
  };
  EXPECT_THROW(Installer().Install({ide}), SilentAbort);
  ASSERT_GT(begun_at_stop, 0u);
  // Those begun by the stop check that follows the request may come out too.
  EXPECT_LE(Recorder().Count("Compilation success"), begun_at_stop + 2 * kJobs);
  EXPECT_LE(begun.size(), begun_at_stop + 2 * kJobs);
  EXPECT_EQ(Recorder().Count("Stopped."), 1u);
}

// The last component that an install into the IDE copies.
const TDxComponent& LastCopied(TDxInstaller& installer, TJclBorRADToolInstallation* ide) {
  const TDxComponent* last = nullptr;
  for (const auto& component : *installer.GetComponents(ide)) {
    if (component->State() == dxcsInstall) last = component.get();
  }
  if (!last) throw std::runtime_error("no component to install");
  return *last;
}

// Whether every file of the component's Sources folder stands, whole, in the
// shared sources folder.
bool SourcesCopied(const TDxInstaller& installer, const TDxComponent& component) {
  const std::filesystem::path from = ToFsPath(
      TDxProfile::GetComponentSourcesDir(installer.InstallFileDir(), component.Profile().ComponentName()));
  const std::filesystem::path to = ToFsPath(TDxInstaller::GetInstallSourcesDir(installer.InstallFileDir()));
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path target = to / entry.path().filename();
    if (!std::filesystem::exists(target, error) ||
        std::filesystem::file_size(target, error) != entry.file_size())
      return false;
  }
  return true;
}

// The copying does not wait for the run's thread: held in the first
// compile's start, it sees the last component's sources arrive.
TEST_F(ParallelInstallTest, TheSourcesAreCopiedWhileTheFirstCompilesRun) {
  BuildMachine({{SandboxIde::RadStudio102, false, false, {}}});
  const ScopedVariable no_work("DCCSIM_NO_WORK", "1");
  CreateInstaller();
  TJclBorRADToolInstallation* ide = Ide("RAD Studio 10.2");
  Installer().SetJobs(4);
  const TDxComponent& last = LastCopied(Installer(), ide);
  bool held = false;
  bool copied_while_held = false;
  Installer().SetOnUpdateCompiling([&](const std::vector<std::string>& compiling) {
    if (compiling.empty() || std::exchange(held, true)) return;
    // Bounded, so that a run whose copies wait for this thread fails rather than hangs.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(copied_while_held = SourcesCopied(Installer(), last)) &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  Installer().Install({ide});
  ASSERT_TRUE(held);
  EXPECT_TRUE(copied_while_held) << last.Profile().ComponentName();
  EXPECT_EQ(Recorder().Count("Finished!"), 1u);
}

// A later component's file of the same name as an earlier one's replaces it
// only once the compiles before it have read the earlier one: the core,
// slow to start, compiles its own unit in both runs.
TEST_F(ParallelInstallTest, ALaterComponentsFileOfTheSameNameDoesNotReachTheEarlierCompiles) {
  constexpr const char* kLaterUnit =
      "unit dxCore;\r\n{$MESSAGE FATAL 'the later component''s "
      "dxCore'}\r\ninterface\r\nimplementation\r\nend.\r\n";
  std::string shared_unit;
  auto arrange = [&](TJclBorRADToolInstallation* ide) {
    const TDxComponent& last = LastCopied(Installer(), ide);
    WriteFile(
        TDxProfile::GetComponentSourcesDir(Installer().InstallFileDir(), last.Profile().ComponentName()) +
            "/dxCore.pas",
        kLaterUnit);
    WriteFile(Root() + "/times.txt", "dxCoreRS25 1500\r\n");
    shared_unit = TDxInstaller::GetInstallSourcesDir(Installer().InstallFileDir()) + "/dxCore.pas";
  };
  const RunOutcome sequential = InstallWith(1, arrange);
  ASSERT_EQ(std::count_if(
                sequential.log.begin(), sequential.log.end(),
                [](const std::string& line) { return line.find("later component") != std::string::npos; }),
            0);
  const RunOutcome parallel = InstallWith(6, arrange);
  EXPECT_EQ(ReadFile(shared_unit), kLaterUnit);  // the copy was made
  EXPECT_EQ(parallel.log, sequential.log);
  EXPECT_EQ(parallel.registry, sequential.registry);
}

// The compiles of the run so far, as the compiler simulator's log tells.
std::size_t CompilesLogged(const std::string& log_file) {
  const std::string text = FileExists(log_file) ? ReadFile(log_file) : std::string();
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Waits, bounded so that a run that waits for this thread fails rather than
// hangs, until done answers true.
void WaitUntil(const std::function<bool()>& done,
               std::chrono::steady_clock::duration bound = std::chrono::seconds(30)) {
  const auto give_up = std::chrono::steady_clock::now() + bound;
  while (!done() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Where no earlier install's folders are to be deleted, the first compiles
// start while the uninstall takes out the profile's packages: held at the
// second component's first package step until the core's sources are
// copied, and at the next ones', it sees the core compile. (The run sees the
// copy at a package step after it has ended, which may be after the third
// component's first: each later component gives the compile a moment.) After
// an install, its folders go first.
TEST_F(ParallelInstallTest, TheFirstCompilesStartBesideTheUninstallOnlyWhereItDeletesNoFolder) {
  TJclBorRADToolInstallation* ide = LoggingMachine(false);
  const std::string& log_file = CompileLog();
  const TDxComponent* core = nullptr;
  for (const auto& component : *Installer().GetComponents(ide)) {
    if (!core && component->State() == dxcsInstall) core = component.get();
  }
  ASSERT_NE(core, nullptr);
  std::vector<const TDxComponentProfile*> uninstalled;  // the components, in their order
  std::optional<std::size_t> compiles_beside_uninstall;
  std::optional<std::size_t> compiles_at_folder_deletion;
  Installer().SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile* component,
                                      const std::string& task, const std::string&) {
    if (task == "Deleting") compiles_at_folder_deletion = CompilesLogged(log_file);
    if (task != "Unistall Package" || (!uninstalled.empty() && uninstalled.back() == component)) return;
    uninstalled.push_back(component);
    if (uninstalled.size() == 2) WaitUntil([&] { return SourcesCopied(Installer(), *core); });
    if (uninstalled.size() < 3 || compiles_beside_uninstall) return;
    WaitUntil([&] { return CompilesLogged(log_file) > 0; }, std::chrono::seconds(2));
    if (CompilesLogged(log_file) > 0) compiles_beside_uninstall = CompilesLogged(log_file);
  });
  Installer().Install({ide});
  ASSERT_TRUE(compiles_beside_uninstall.has_value());
  EXPECT_GT(*compiles_beside_uninstall, 0u);
  EXPECT_FALSE(compiles_at_folder_deletion.has_value());

  const std::size_t first_run = CompilesLogged(log_file);
  compiles_beside_uninstall.reset();
  uninstalled.clear();
  Installer().Install({ide});
  ASSERT_TRUE(compiles_at_folder_deletion.has_value());
  EXPECT_EQ(*compiles_at_folder_deletion, first_run);
}

// The uninstall, slowed down, runs beside the compiles: none of them starts
// before the uninstall has taken out its own package's earlier files.
TEST_F(ParallelInstallTest, NoCompileStartsBeforeTheUninstallHasPassedItsPackage) {
  TJclBorRADToolInstallation* ide = LoggingMachine(true);
  const std::string& log_file = CompileLog();
  Installer().SetOptions(ide, {dxioCompileWin64Library});
  int steps = 0;
  std::vector<std::string> compiled_before_their_step;
  Installer().SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                      const std::string& task, const std::string& target) {
    if (task != "Unistall Package" || ++steps > 60) return;
    const std::string source = "/" + ChangeFileExt(ExtractFileName(target), ".dpk");
    if (FileExists(log_file) && ReadFile(log_file).find(source) != std::string::npos)
      compiled_before_their_step.push_back(source);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  Installer().Install({ide});
  ASSERT_GT(CompilesLogged(log_file), 0u);
  EXPECT_EQ(compiled_before_their_step, std::vector<std::string>{});
}

}  // namespace
}  // namespace quaystone::testing
