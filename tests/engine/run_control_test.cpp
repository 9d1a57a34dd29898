/*
 * Runs the installer against a simulated machine and checks how a run reports progress, takes a
 * stop request, survives a failed package and ends. A recorder hooks the installer's three
 * callbacks and writes what they deliver into one ordered event list; a test may hang its own
 * action on a callback to call Stop from inside the run. The fixture prepares the machine and
 * profile, the test may then alter package sources, calls Choose, attaches a recorder and starts
 * the run. Assertions read the order of events, the number of stop checks and the installer's
 * state, which is back at dxisNormal after a run whether it finished, was stopped or threw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/error.h"
#include "engine/installer_machine.h"

namespace quaystone {
namespace {

using testing::InstallerMachine;
using testing::NativePath;
using testing::OneRadStudio;

// These three texts announce a change of the run's state. They share a callback with the log
// lines, so they are told apart by exact match.
bool IsStateText(const std::string& text) {
  return text == "Finished!" || text == "Stopped." || text == "Error.";
}

// Everything a run reports, in order: "state: " + a log line, "step: " + Task
// + " " + Target, and "check" for each call of the stop check's hook. The
// actions let a test answer like a front end would.
struct RunRecorder {
  // The callbacks capture this, so the recorder must stay at its address and outlive the runs that
  // it watches.
  explicit RunRecorder(TDxInstaller& installer) : installer(installer) {
    installer.SetOnUpdateProgressState([this](const std::string& text) {
      events.push_back("state: " + text);
      // The state is read inside the callback, because it may have moved on by the time the run
      // returns. The member needs this-> here: the bare name would be the constructor's parameter,
      // which the lambda does not capture.
      if (IsStateText(text)) states_seen.push_back(this->installer.State());
      // Called after the event is stored. If the action calls Stop, the nested "Stopped." thus
      // lands behind the text that provoked it.
      if (on_state) on_state(text);
    });
    installer.SetOnUpdateProgress([this](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                         const std::string& task, const std::string& target) {
      events.push_back("step: " + task + " " + target);
      if (on_step) on_step(task);
    });
    installer.SetProcessMessages([this] {
      events.push_back("check");
      // Counted before the action runs, so an action sees 1 at the first check.
      ++checks;
      if (on_check) on_check();
    });
  }

  std::vector<std::string> StateTexts() const {
    std::vector<std::string> texts;
    for (const std::string& event : events) {
      // "state: " is 7 characters long, so substr(7) leaves the bare text: "state: Error." gives
      // "Error.".
      if (event.starts_with("state: ") && IsStateText(event.substr(7))) texts.push_back(event.substr(7));
    }
    return texts;
  }
  // The events after the first one equal to event.
  std::vector<std::string> After(const std::string& event) const {
    auto it = std::find(events.begin(), events.end(), event);
    // An absent event and one that comes last both give an empty list. A test that expects nothing
    // afterwards must also show that the event occurred.
    return it == events.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, events.end());
  }
  int CountStartingWith(const std::vector<std::string>& list, const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const std::string& e) { return e.starts_with(prefix); }));
  }

  TDxInstaller& installer;
  std::vector<std::string> events;
  // Filled in step with the state texts, but clearing events does not clear it.
  std::vector<TDxInstallerState> states_seen;  // by the receiver of each state text
  int checks = 0;
  std::function<void(const std::string&)> on_state;
  std::function<void(const std::string&)> on_step;
  std::function<void()> on_check;
};

// Two components of the built-in tree with three packages.
constexpr const char* kSmallProfile =
    "[ExpressCore Library]\r\nRequiredPackages = dxCore, dcldxCore\r\n\r\n"
    "[ExpressCommon Library]\r\nRequiredPackages = dxComn\r\n";

// Adds a line after the package clause of a package source, so that the
// compiler simulator fails on it.
void AddLineToPackage(const std::string& file, const std::string& line) {
  std::string text = testing::ReadFile(file);
  // The line break is "\n" even in a file with "\r\n", so inserting one position later puts the
  // new text on a line of its own.
  const std::size_t end_of_first_line = text.find('\n');
  // A fatal assertion leaves just this helper, which must return void for that; the calling test
  // goes on.
  ASSERT_NE(end_of_first_line, std::string::npos) << file;
  text.insert(end_of_first_line + 1, line + "\r\n");
  testing::WriteFile(file, text);
}

// The package name carries the IDE's suffix, as in dcldxCoreRS25, unlike the names in the profile.
std::string PackageSource(const InstallerMachine& machine, const std::string& component,
                          const std::string& package) {
  return machine.sandbox.vendor_folder + PathDelim + component + PathDelim + "Packages" + PathDelim +
         package + ".dpk";
}

// A RAD Studio 10.2 with the small profile and the installation file
// directory chosen, every component selected.
class RunControl : public ::testing::Test {
 protected:
  // Writes the profile but does not choose the directory yet, so that a test can still change
  // package sources before Choose.
  explicit RunControl(SandboxOptions options = OneRadStudio(true)) : machine(std::move(options)) {
    machine.WriteProfile(kSmallProfile);
  }
  // Has to run before a test uses ide, which is null until then.
  void Choose() {
    installer().SetInstallFileDir(machine.sandbox.vendor_folder);
    ide = machine.IDE(0);
  }
  TDxInstaller& installer() { return machine.Installer(); }

  InstallerMachine machine;
  TJclBorRADToolInstallation* ide = nullptr;
};

// Stop outside a run changes no state and reports nothing, while a run over an empty list of IDEs
// still reports its one "Finished!".
TEST_F(RunControl, IdleInstallerAndEmptyRuns) {
  Choose();
  RunRecorder recorder(installer());
  installer().Stop();
  EXPECT_EQ(installer().State(), dxisNormal);
  EXPECT_TRUE(recorder.events.empty());

  for (const auto& run : std::vector<std::function<void()>>{[&] { installer().Install({}); },
                                                            [&] { installer().Uninstall({}); }}) {
    recorder.events.clear();
    run();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"state: Finished!"});
    EXPECT_EQ(installer().State(), dxisNormal);
  }
  // A stop after a run is a stop outside a run.
  recorder.events.clear();
  installer().Stop();
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(RunControl, EveryPackageAttemptStartsWithTheStopCheck) {
  Choose();
  RunRecorder recorder(installer());
  // Three packages, each tried for Win32 and Win64 although the IDE has no
  // 64-bit compiler: six checks for the uninstall, six for the install.
  installer().Uninstall({ide});
  EXPECT_EQ(recorder.checks, 6);
  EXPECT_EQ(recorder.CountStartingWith(recorder.events, "step: Unistall Package"), 3);
  // Only the counter is reset. The events of both runs stay in the list, which is why two
  // "Finished!" are expected at the end.
  recorder.checks = 0;
  installer().Install({ide});
  // An install begins with an uninstall: 3 packages x 2 platforms = 6 checks, then 6 more for the
  // install itself.
  EXPECT_EQ(recorder.checks, 12);
  EXPECT_EQ(recorder.CountStartingWith(recorder.events, "step: Install Package Win32 > "), 3);
  EXPECT_EQ(recorder.StateTexts().back(), "Finished!");
  EXPECT_EQ(recorder.StateTexts().size(), 2u) << "one Finished! per run";
}

// Stop merely marks the request; the exception comes from the next stop check, on the run's own
// path. The second Stop call shows that a repeated request gives no second "Stopped.".
TEST_F(RunControl, StopDuringARunIsActedOnAtTheNextStopCheck) {
  Choose();
  RunRecorder recorder(installer());
  recorder.on_step = [&](const std::string& task) {
    if (task != "Copying") return;
    installer().Stop();
    installer().Stop();
  };
  EXPECT_THROW(installer().Install({ide}), SilentAbort);
  EXPECT_EQ(installer().State(), dxisNormal);
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Stopped.", "Finished!"}));
  EXPECT_EQ(recorder.states_seen, (std::vector<TDxInstallerState>{dxisStopped, dxisNormal}));
  // The copying that had begun runs to its end; the next stop check ends the run.
  const std::vector<std::string> after = recorder.After("state: Stopped.");
  // Guards the access to after[0] and to the last two elements below.
  ASSERT_GE(after.size(), 3u);
  EXPECT_TRUE(after[0].starts_with("state: Copying Files: ")) << after[0];
  EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
            (std::vector<std::string>{"check", "state: Finished!"}));
  EXPECT_EQ(recorder.CountStartingWith(recorder.events, "step: Install Package"), 0);
  // The copied unit proves that the copying was completed although the stop came as it started.
  EXPECT_TRUE(
      std::filesystem::exists(NativePath(machine.sandbox.vendor_folder + "/Library/Sources/dxCore.pas")));
  EXPECT_EQ(GetIDEEnvironmentVariable(*ide, "DXVCL"), "") << "the rest of the IDE's steps are abandoned";
}

TEST_F(RunControl, StopFromTheStopCheckHookIsHonouredAtOnce) {
  Choose();
  struct Case {
    const char* title;
    std::function<void()> run;
    // Chosen at the borders: for the install, 1 opens its uninstall, 7 is the first check of the
    // install proper and 12 the last one; for the uninstall, the first, one in the middle and the
    // last.
    std::vector<int> stop_at_checks;  // the install's first six checks are its uninstall
  };
  const Case cases[] = {{"install", [&] { installer().Install({ide}); }, {1, 7, 12}},
                        {"uninstall", [&] { installer().Uninstall({ide}); }, {1, 4, 6}}};
  for (const Case& run : cases) {
    SCOPED_TRACE(run.title);
    for (int stop_at : run.stop_at_checks) {
      // A new recorder for each stop point starts the count at 0 again. The installer stays the
      // same, so each pass also shows that an aborted run leaves it usable.
      RunRecorder recorder(installer());
      recorder.on_check = [&] {
        if (recorder.checks == stop_at) installer().Stop();
      };
      EXPECT_THROW(run.run(), SilentAbort) << "stop at check " << stop_at;
      EXPECT_EQ(installer().State(), dxisNormal);
      // The check that asked for the stop is the last one: the hook's answer is looked at before
      // the package is attempted.
      EXPECT_EQ(recorder.checks, stop_at);
      ASSERT_GE(recorder.events.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(recorder.events.end() - 3, recorder.events.end()),
                (std::vector<std::string>{"check", "state: Stopped.", "state: Finished!"}));
    }
  }
}

// With no one calling Stop, a failure costs one package and the run returns normally, without an
// exception.
TEST_F(RunControl, FailedPackageLetPassGivesOneErrorAndTheRunGoesOn) {
  AddLineToPackage(PackageSource(machine, "ExpressCore Library", "dcldxCoreRS25"),
                   "{$MESSAGE FATAL 'made to fail'}");
  Choose();
  RunRecorder recorder(installer());
  std::vector<TDxInstallerState> states_at_checks;
  recorder.on_check = [&] { states_at_checks.push_back(installer().State()); };
  installer().Install({ide});
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Error.", "Finished!"}));
  EXPECT_EQ(recorder.states_seen, (std::vector<TDxInstallerState>{dxisError, dxisNormal}));
  EXPECT_EQ(installer().State(), dxisNormal);
  // Right after the event the run is running again and goes on with the next package.
  const std::vector<std::string> after = recorder.After("state: Error.");
  // The packages run in the order dxCore, dcldxCore, dxComn, so after the second fails just dxComn
  // is left for Win32.
  EXPECT_EQ(recorder.CountStartingWith(after, "step: Install Package Win32 > "), 1);
  EXPECT_EQ(recorder.CountStartingWith(after, "step: Copying"), 1);
  ASSERT_EQ(recorder.CountStartingWith(after, "check"), 3) << "the Win64 attempt and the two of dxComn";
  // No check may see dxisError: the state is back to running before the next package. The
  // assertion above makes sure that the list is not empty.
  EXPECT_EQ(std::count(states_at_checks.begin(), states_at_checks.end(), dxisRunning),
            static_cast<std::ptrdiff_t>(states_at_checks.size()));
  EXPECT_EQ(GetIDEEnvironmentVariable(*ide, "DXVCL"), machine.sandbox.vendor_folder);
}

// Here the receiver of "Error." calls Stop while that event is still being delivered, and the
// request must survive the return to the run.
TEST_F(RunControl, FailedPackageAnsweredWithStopEndsAtTheNextPackageStep) {
  AddLineToPackage(PackageSource(machine, "ExpressCore Library", "dcldxCoreRS25"),
                   "{$MESSAGE FATAL 'made to fail'}");
  Choose();
  RunRecorder recorder(installer());
  recorder.on_state = [&](const std::string& text) {
    if (text == "Error.") installer().Stop();
  };
  EXPECT_THROW(installer().Install({ide}), SilentAbort);
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Error.", "Stopped.", "Finished!"}));
  EXPECT_EQ(recorder.states_seen, (std::vector<TDxInstallerState>{dxisError, dxisStopped, dxisNormal}));
  EXPECT_EQ(installer().State(), dxisNormal);
  // The next package step is the Win64 attempt of the same package, skipped
  // after its stop check.
  EXPECT_EQ(recorder.After("state: Stopped."), (std::vector<std::string>{"check", "state: Finished!"}));
}

// The request comes before the failure this time. Reporting the error must not set the state back
// to running, or the stop would be lost and the run would go on to the next package.
TEST_F(RunControl, StopAskedForDuringACompileThatFailsStandsAfterTheError) {
  AddLineToPackage(PackageSource(machine, "ExpressCore Library", "dcldxCoreRS25"),
                   "{$MESSAGE FATAL 'made to fail'}");
  Choose();
  RunRecorder recorder(installer());
  recorder.on_state = [&](const std::string& text) {
    // Matches the compiler's own message, which arrives as a log line while the compile is still
    // under way.
    if (text.find("made to fail") != std::string::npos) installer().Stop();
  };
  EXPECT_THROW(installer().Install({ide}), SilentAbort);
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Stopped.", "Error.", "Finished!"}));
  EXPECT_EQ(recorder.After("state: Error."), (std::vector<std::string>{"check", "state: Finished!"}));
  EXPECT_EQ(installer().State(), dxisNormal);
}

// RAD Studio XE2 with Win64, whose core package fails for Win64 only, then
// RAD Studio 10.2; a catalogue of that one package.
class RunControlTwoIdes : public RunControl {
 protected:
  // The base class needs finished options, so a lambda called on the spot builds them. The profile
  // written here replaces the base's three packages with one, which makes the Win64 compile of
  // dxCore the last package step of an IDE.
  RunControlTwoIdes()
      : RunControl([] {
          SandboxOptions options;
          options.ides = {SandboxIde{SandboxIde::RadStudioXE2, true, false, {}},
                          SandboxIde{SandboxIde::RadStudio102, false, false, {}}};
          return options;
        }()) {
    machine.WriteProfile("[ExpressCore Library]\r\nRequiredPackages = dxCore\r\n");
    // The condition lets the Win32 compile pass and makes just the Win64 one fail.
    AddLineToPackage(PackageSource(machine, "ExpressCore Library", "dxCoreRS16"),
                     "{$IFDEF WIN64}{$MESSAGE FATAL 'made to fail for Win64'}{$ENDIF}");
  }
};

TEST_F(RunControlTwoIdes, StopAfterAnIdesLastPackageStepIsActedOnInTheNextIde) {
  Choose();
  auto* xe2 = machine.IDE(0);
  auto* rad_studio = machine.IDE(1);
  // The failing line was put into the source under this name; with another name the test would not
  // meet the failure.
  ASSERT_EQ(TDxProfile::GetPackageName("dxCore", *xe2), "dxCoreRS16");
  installer().SetOptions(xe2, {dxioAddBrowsingPath, dxioCompileWin64Library});
  RunRecorder recorder(installer());
  recorder.on_state = [&](const std::string& text) {
    if (text == "Error.") installer().Stop();
  };
  // The Win64 compile is the IDE's last package step: the run has no further
  // stop check and ends normally.
  installer().Install({xe2});
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Error.", "Stopped.", "Finished!"}));
  EXPECT_EQ(installer().State(), dxisNormal);
  EXPECT_EQ(recorder.CountStartingWith(recorder.After("state: Stopped."), "check"), 0);
  EXPECT_EQ(GetIDEEnvironmentVariable(*xe2, "DXVCL"), machine.sandbox.vendor_folder)
      << "the steps without a stop check still ran";

  // With another IDE after it, the stop is acted on in that IDE's uninstall.
  recorder.events.clear();
  // The same Stop now throws, because the second IDE brings a further stop check.
  EXPECT_THROW(installer().Install({xe2, rad_studio}), SilentAbort);
  EXPECT_EQ(recorder.StateTexts(), (std::vector<std::string>{"Error.", "Stopped.", "Finished!"}));
  const std::vector<std::string> after = recorder.After("state: Stopped.");
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
            (std::vector<std::string>{"check", "state: Finished!"}));
  EXPECT_EQ(recorder.CountStartingWith(after, "check"), 1);
  // The second IDE's first check ends the run before a step is reported for it, so its "DXVCL"
  // stays empty below, while the first IDE's steps were completed.
  EXPECT_EQ(recorder.CountStartingWith(after, "step: "), 0);
  EXPECT_EQ(GetIDEEnvironmentVariable(*xe2, "DXVCL"), machine.sandbox.vendor_folder);
  EXPECT_EQ(GetIDEEnvironmentVariable(*rad_studio, "DXVCL"), "");
}

// An error of the IDE itself, unlike a failed package, leaves Install as an Error, with no state
// text. The same installer must then manage a full run.
TEST_F(RunControl, IdeErrorEndsTheRunAndTheNextRunWorks) {
  Choose();
  const std::string compiler = ide->BinFolderName() + "dcc32.exe";
  const std::string aside = machine.dir / "dcc32.exe";
  std::filesystem::rename(compiler, aside);
  RunRecorder recorder(installer());
  try {
    installer().Install({ide});
    // Handlers are tried in order, so naming SilentAbort first tells a stop from a real error even
    // if the one type derives from the other.
    ADD_FAILURE() << "the run went through without a compiler";
  } catch (const SilentAbort&) {
    ADD_FAILURE() << "the error became a silent abort";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("dcc32.exe not found"), std::string::npos) << error.what();
  }
  EXPECT_EQ(installer().State(), dxisNormal);
  EXPECT_TRUE(recorder.StateTexts().empty()) << "neither Error. nor Finished! for a failed run";
  // The missing compiler is noticed after the copying step, so the run fails midway and not at its
  // start.
  EXPECT_EQ(recorder.CountStartingWith(recorder.events, "step: Copying"), 1);

  // The compiler has to be back before the second run, which then attempts the three packages as
  // if nothing had happened.
  std::filesystem::rename(aside, compiler);
  recorder.events.clear();
  installer().Install({ide});
  EXPECT_EQ(recorder.StateTexts(), std::vector<std::string>{"Finished!"});
  EXPECT_EQ(recorder.CountStartingWith(recorder.events, "step: Install Package Win32 > "), 3);
}

}  // namespace
}  // namespace quaystone
