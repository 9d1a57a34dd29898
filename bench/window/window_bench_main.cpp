// How soon the desktop program's windows answer while a run compiles: an
// install with the compiler simulator taking DELAY ms a compile, through the
// main window as a user starts it, while a probe thread posts an event to the
// window's thread every 10 ms, asks for a resize of the progress window every
// 100 ms, and clicks Stop in the middle of one compile. Prints its figures:
//   quaystone-window-bench [--machine FOLDER] [--ide NAME] [--delay-ms N] [--stop-at N]
// Without --machine on a sandbox that it builds in a temporary folder; with
// it, on a machine that quaystone-sandbox built in FOLDER and whose IDEs are
// in the system's registry (Wine's, say). It runs offscreen unless
// QT_QPA_PLATFORM (or -platform) names a platform.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "answer_probe.h"
#include "platform/known_folders.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "ui/application_font.h"
#include "ui/application_start.h"
#include "ui/dx_action_button.h"
#include "ui/dx_progress_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/main_form.h"
#include "work_folder.h"

namespace quaystone {
namespace {

using Clock = AnswerProbe::Clock;

constexpr std::chrono::milliseconds kProbeInterval{10};
constexpr std::chrono::milliseconds kResizeInterval{100};

struct Options {
  std::string machine_folder;
  std::string ide = "Delphi 7";
  int delay_ms = 600;
  int stop_at = 4;  // the compile during which Stop is clicked
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The first paint of a widget after each time it is armed: one paint answers
// every request armed before it.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  void Arm(std::function<void(Clock::time_point painted)> then) { waiting_.push_back(std::move(then)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !waiting_.empty()) {
      const Clock::time_point now = Clock::now();
      for (const auto& then : std::exchange(waiting_, {})) then(now);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::vector<std::function<void(Clock::time_point)>> waiting_;
};

// The longest time that one of the run's events took on the window's thread.
class HandlerClock {
 public:
  template <typename Handler>
  Handler Timed(const char* kind, Handler handler) {
    return [this, kind, handler](auto&&... arguments) {
      const Clock::time_point start = Clock::now();
      handler(arguments...);
      Record(kind, start);
    };
  }
  void Record(const char* kind, Clock::time_point start) {
    const double took = Milliseconds(Clock::now() - start);
    if (took > longest_) {
      longest_ = took;
      kind_ = kind;
    }
  }
  double longest() const { return longest_; }
  const char* kind() const { return kind_; }

 private:
  double longest_ = 0;
  const char* kind_ = "none";
};

// Under Wine, Qt's Windows platform plugin at times drops the close of an
// answered modal window; hiding it ends its loop with the answer.
void LetAnsweredWindowGo(QWidget& modal) {
  if (!modal.isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(&modal); dialog && dialog->result() == QDialog::Rejected) return;
  modal.hide();
}

std::string MillisecondsText(const std::optional<double>& milliseconds) {
  if (!milliseconds) return "never";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", *milliseconds);
  return text;
}

void PrintFigures(const char* what, const std::vector<double>& delays, const char* unit) {
  const DelayFigures figures = Summarise(delays);
  std::printf("%s: longest %.1f ms over %zu %s (median %.1f ms)\n", what, figures.longest, figures.count,
              unit, figures.median);
}

int Run(const Options& options) {
  std::optional<bench::WorkFolder> scratch;
  std::unique_ptr<Registry> registry;
  std::string vendor_folder;
  if (options.machine_folder.empty()) {
    scratch.emplace("", false);
    SandboxOptions sandbox_options;
    sandbox_options.root = scratch->Below("machine");
    const Sandbox sandbox = BuildSandbox(sandbox_options);
    std::filesystem::create_directories(scratch->Below("program"));
    OverrideKnownFolder(KnownFolder::Executable, scratch->Below("program"));
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox.app_data_folder);
    registry = OpenRegistryFile(sandbox.registry_file);
    vendor_folder = sandbox.vendor_folder;
  } else {
    registry = OpenMachineRegistry();
    vendor_folder = (std::filesystem::path(options.machine_folder) / "DevExpress VCL").string();
  }
  qputenv("DCCSIM_DELAY_MS", QByteArray::number(options.delay_ms));

  TMainForm form(*registry);
  form.show();
  TDxInstaller& installer = form.Installer();
  installer.SetInstallFileDir(vendor_folder);
  TJclBorRADToolInstallation* chosen = nullptr;
  for (int i = 0; i < installer.IDEs().Count(); ++i) {
    TJclBorRADToolInstallation* ide = installer.IDEs().Installations(i);
    if (ide->Name() == options.ide) chosen = ide;
    for (auto& component : *installer.GetComponents(ide)) component->SetState(dxcsNotInstall);
  }
  if (chosen == nullptr) throw std::runtime_error("The machine has no IDE named " + options.ide);
  for (auto& component : *installer.GetComponents(chosen))
    if (component->Profile().ComponentName() == "ExpressLibrary") component->SetState(dxcsInstall);
  form.TreeList().DispData(false);
  form.compile_jobs_edit->setValue(1);  // one compile at a time: each takes the delay

  TDxProgressForm& progress = form.ProgressForm();
  AnswerProbe probe(kProbeInterval);
  PaintWatch window_paints(&progress);
  PaintWatch status_paints(progress.progress_status);
  std::vector<double> resize_delays;
  int resize_step = 4;
  probe.Every(kResizeInterval, [&](Clock::time_point asked) {
    resize_step = -resize_step;
    progress.resize(progress.size() + QSize(resize_step, resize_step));
    window_paints.Arm(
        [&, asked](Clock::time_point painted) { resize_delays.push_back(Milliseconds(painted - asked)); });
  });

  // Each event of the run timed on the window's thread: the step, the package
  // outcome, the log line.
  HandlerClock handlers;
  installer.SetOnUpdateProgress(handlers.Timed("a step", installer.OnUpdateProgress()));
  installer.SetOnPackageDone(handlers.Timed("a package outcome", installer.OnPackageDone()));
  int compiles = 0;
  std::vector<std::pair<Clock::time_point, std::string>> lines;  // the log as it came
  std::optional<Clock::time_point> stop_asked;
  std::optional<double> stop_shown_ms, stop_painted_ms, stopped_logged_ms;
  const TDxUpdateProgressStateEvent forward = installer.OnUpdateProgressState();
  installer.SetOnUpdateProgressState([&](const std::string& text) {
    lines.emplace_back(Clock::now(), text);
    // The final display is not part of the compiles; it waits for its answer.
    if (text == "Finished!") probe.SetCounting(false);
    const Clock::time_point start = Clock::now();
    forward(text);
    // The error question and the final display wait for their answer.
    if (text != "Error." && text != "Finished!") handlers.Record("a log line", start);
    if (text.starts_with("Compiling package")) {
      if (++compiles == 1) probe.SetCounting(true);
      if (compiles == options.stop_at) {
        probe.Once(
            Clock::now() + std::chrono::milliseconds(options.delay_ms / 2), [&](Clock::time_point asked) {
              stop_asked = asked;
              QTest::mouseClick(progress.BtnAction, Qt::LeftButton);
              if (progress.progress_status->text().contains("stopping"))
                stop_shown_ms = Milliseconds(Clock::now() - asked);
              status_paints.Arm(
                  [&, asked](Clock::time_point painted) { stop_painted_ms = Milliseconds(painted - asked); });
            });
      }
    }
    if (text == "Stopped." && stop_asked) stopped_logged_ms = Milliseconds(Clock::now() - *stop_asked);
  });

  // The error question is answered with OK, the final display is closed.
  QTimer answerer;
  answerer.setInterval(20);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      box->button(QMessageBox::Ok)->click();
    } else {
      modal->close();
    }
    LetAnsweredWindowGo(*modal);
  });
  answerer.start();
  const Clock::time_point started = Clock::now();
  form.Install->trigger();
  const double run_ms = Milliseconds(Clock::now() - started);

  std::printf("window bench: %d compiles of %d ms each, one at a time, the run %.1f s, platform %s\n",
              compiles, options.delay_ms, run_ms / 1000, qPrintable(QApplication::platformName()));
  PrintFigures("window answer", probe.Delays(), "probes during compiles");
  // Where the longest wait fell: the last log line that the window had shown.
  const Clock::time_point longest_at = probe.LongestPosted();
  std::string line_before = "(none)";
  for (const auto& [at, text] : lines)
    if (at <= longest_at) line_before = text.substr(0, 100);
  if (!probe.Delays().empty()) {
    std::printf("longest answer asked %.1f s after the run started, after the log line: %s\n",
                Milliseconds(longest_at - started) / 1000, line_before.c_str());
    // The log lines around it, each at its time: what the run did while the
    // window's thread did not answer.
    const double longest_ms = Summarise(probe.Delays()).longest;
    for (const auto& [at, text] : lines) {
      const double from_longest = Milliseconds(at - longest_at);
      if (from_longest >= -1000 && from_longest <= longest_ms + 1000)
        std::printf("  %+8.1f ms: %s\n", from_longest, text.substr(0, 80).c_str());
    }
  }
  PrintFigures("answers due during compiles but given after the last one", probe.LateDelays(), "probes");
  PrintFigures("window resize to repaint", resize_delays, "resizes");
  std::printf("longest event of the run on the window's thread: %.1f ms (%s)\n", handlers.longest(),
              handlers.kind());
  if (!stop_asked) {
    std::printf("stop click: not made (the run had fewer than %d compiles)\n", options.stop_at);
    return 1;
  }
  std::printf(
      "stop click: shown in the status after %s, repainted after %s; \"Stopped.\" logged after %s (at the "
      "compile's end)\n",
      MillisecondsText(stop_shown_ms).c_str(), MillisecondsText(stop_painted_ms).c_str(),
      MillisecondsText(stopped_logged_ms).c_str());
  return 0;
}

}  // namespace
}  // namespace quaystone

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);  // takes -platform NAME off the arguments
  quaystone::InitialApplication();
  quaystone::UseInstalledSystemFonts();
  quaystone::Options options;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
    const QString& name = arguments[i];
    const QString& value = arguments[i + 1];
    if (name == "--machine") {
      options.machine_folder = value.toStdString();
    } else if (name == "--ide") {
      options.ide = value.toStdString();
    } else if (name == "--delay-ms") {
      options.delay_ms = value.toInt();
    } else if (name == "--stop-at") {
      options.stop_at = value.toInt();
    } else {
      std::cerr << "quaystone-window-bench: unknown option " << name.toStdString() << "\n";
      return 2;
    }
  }
  try {
    return quaystone::Run(options);
  } catch (const std::exception& error) {
    std::cerr << "quaystone-window-bench: " << error.what() << "\n";
    return 1;
  }
}
