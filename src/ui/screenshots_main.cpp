// Renders the main window's four pages and the progress window (half way
// through a run, its error question, and its final display with the summary
// of a run where a package failed), on a sandbox
// machine with three IDEs and the vendor folder chosen, to PNG files:
//   quaystone-screenshots OUTPUT_FOLDER [--machine FOLDER]
// (--machine: on a sandbox registered in the system's registry, see Run).
// It runs offscreen unless QT_QPA_PLATFORM names a platform; QT_SCALE_FACTOR
// renders at a higher scale. A run that makes no progress for kStepLimit ends
// with exit code 2, naming the step it reached, instead of waiting for ever.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/error_boxes.h"
#include "platform/known_folders.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "ui/application_font.h"
#include "ui/application_start.h"
#include "ui/dark_column.h"
#include "ui/dx_progress_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/main_form.h"
#include "ui/stall_watchdog.h"

namespace quaystone {
namespace {

// The longest time between two steps: the install step compiles a few
// packages, which takes seconds even under Wine on a busy machine.
constexpr std::chrono::seconds kStepLimit{180};

// The IDE of the short install, whose theme manager package fails to compile.
constexpr const char* kFailingIde = "RAD Studio 10.2";

// What the running progress window's picture shows wrong in its bar, if
// anything: a column of the bar's inside that is black from top to bottom is
// a part that the style failed to draw.
std::string BarFault(const QImage& picture, const QProgressBar& bar) {
  const double scale = picture.devicePixelRatio();
  const QRect inside = bar.geometry().adjusted(3, 3, -3, -3);  // within its frame
  const QRect area(QPoint(static_cast<int>(inside.left() * scale), static_cast<int>(inside.top() * scale)),
                   QPoint(static_cast<int>((inside.right() + 1) * scale) - 1,
                          static_cast<int>((inside.bottom() + 1) * scale) - 1));
  const std::optional<int> column = FirstDarkColumn(picture, area);
  if (!column) return {};
  return "the progress bar in progress-running.png is black from top to bottom at x = " +
         std::to_string(*column);
}

class Screenshots {
 public:
  Screenshots(std::filesystem::path output, StallWatchdog& watchdog)
      : output_(std::move(output)), watchdog_(watchdog) {}

  QImage Save(QWidget& window, const char* Name) {
    QApplication::processEvents();
    const std::filesystem::path file = output_ / Name;
    const QPixmap picture = window.grab();
    if (!picture.save(QString::fromStdString(file.string()))) {
      throw std::runtime_error("Cannot write " + file.string());
    }
    std::cout << file.string() << std::endl;
    Reached(std::string("the picture ") + Name);
    return picture.toImage();
  }

  void Reached(std::string step) { watchdog_.Progress(std::move(step)); }

  // Under Wine, Qt's Windows platform plugin at times drops the close of a
  // modal window that has been answered: the window stays shown and its modal
  // loop waits for ever. Hiding it ends the loop with the answer just the same
  // (a dialog that refused the answer keeps waiting for the next one).
  static void LetAnsweredWindowGo(QWidget& modal) {
    if (!modal.isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(&modal); dialog && dialog->result() == QDialog::Rejected)
      return;
    modal.hide();
  }

  // Answers the modal windows as they come: the folder picker gets Folder,
  // the error question is pictured and answered with OK, the final display
  // is pictured and closed.
  void AnswerModals(const std::string& folder) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, folder] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == last_) return;
      last_ = modal;
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        Reached("the folder picker shown");
        dialog->selectFile(QString::fromStdString(folder));
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (!question_saved_) Save(*box, "progress-error-question.png");
        question_saved_ = true;
        box->button(QMessageBox::Ok)->click();
      } else if (auto* progress = qobject_cast<TDxProgressForm*>(modal)) {
        Save(*progress, "progress-finished.png");
        progress->close();
      }
      LetAnsweredWindowGo(*modal);
      if (QApplication::activeModalWidget() != modal) last_ = nullptr;
    });
    timer_.start();
  }

 private:
  std::filesystem::path output_;
  StallWatchdog& watchdog_;
  QTimer timer_;
  QWidget* last_ = nullptr;
  bool question_saved_ = false;
};

// Without machine_folder, on a sandbox that it builds in output with a registry file;
// with it, on a machine that quaystone-sandbox built in that folder and whose
// IDEs are in the system's registry (Wine's, say), with the user's own
// application-data folder.
int Run(const std::filesystem::path& output_folder, const std::string& machine_folder,
        StallWatchdog& watchdog) {
  // The folder picker takes a relative name as one inside the folder it shows.
  const std::filesystem::path output = std::filesystem::absolute(output_folder);
  std::filesystem::create_directories(output);
  const std::filesystem::path machine = output / "sandbox";
  std::filesystem::remove_all(machine);
  std::filesystem::create_directories(machine / "program");
  OverrideKnownFolder(KnownFolder::Executable, (machine / "program").string());
  std::unique_ptr<Registry> registry;
  std::string vendor_folder;
  if (machine_folder.empty()) {
    SandboxOptions options;
    options.root = (machine / "machine").string();
    // One failing package, so that the error question can be pictured.
    options.failing_packages = {"dxThemeRS25"};
    const Sandbox sandbox = BuildSandbox(options);
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox.app_data_folder);
    registry = OpenRegistryFile(sandbox.registry_file);
    vendor_folder = sandbox.vendor_folder;
  } else {
    registry = OpenMachineRegistry();
    vendor_folder = (std::filesystem::path(machine_folder) / "DevExpress VCL").string();
  }
  Screenshots shots(output, watchdog);
  shots.AnswerModals(vendor_folder);
  shots.Reached("the machine read");
  TMainForm form(*registry);
  form.show();
  shots.Reached("the main window shown");
  form.edit_install_file_dir_right_button->trigger();
  shots.Reached("the folder chosen");
  // Two components unticked in the first IDE, so that the picture shows
  // every kind of cell.
  TDxInstaller& installer = form.Installer();
  TJclBorRADToolInstallation* first = installer.IDEs().Installations(0);
  installer.GetComponents(first)->back()->SetState(dxcsNotInstall);
  installer.GetComponents(first)->at(installer.GetComponents(first)->size() - 3)->SetState(dxcsNotInstall);
  form.TreeList().DispData(false);
  shots.Save(form, "page-install.png");

  form.PageFuns->setCurrentWidget(form.tab_uninstall);
  form.IDEListView->topLevelItem(2)->setCheckState(0, Qt::Checked);
  shots.Save(form, "page-uninstall.png");
  form.PageFuns->setCurrentWidget(form.tab_tools);
  shots.Save(form, "page-tools.png");
  form.PageFuns->setCurrentWidget(form.tab_about);
  shots.Save(form, "page-about.png");

  // A short install into the RAD Studio 10.2 IDE: the theme manager, which
  // fails, and the libraries it rests on.
  for (int i = 0; i < installer.IDEs().Count(); ++i) {
    TJclBorRADToolInstallation* ide = installer.IDEs().Installations(i);
    for (auto& component : *installer.GetComponents(ide)) component->SetState(dxcsNotInstall);
  }
  // Found by its name: the system's registry lists the IDEs in its own order
  // (Wine puts BDS\9.0 after BDS\19.0).
  TJclBorRADToolInstallation* last = nullptr;
  for (int i = 0; i < installer.IDEs().Count(); ++i)
    if (installer.IDEs().Installations(i)->Name() == kFailingIde) last = installer.IDEs().Installations(i);
  if (last == nullptr) throw std::runtime_error(std::string("The machine has no ") + kFailingIde);
  for (auto& component : *installer.GetComponents(last)) {
    if (component->Profile().ComponentName() == "ExpressLibrary") component->SetState(dxcsInstall);
  }
  form.TreeList().DispData(false);
  form.PageFuns->setCurrentWidget(form.tab_install);
  // A picture while the run is in progress, once the bar is half way.
  bool running_saved = false;
  std::string bar_fault;
  const TDxUpdateProgressEvent forward = installer.OnUpdateProgress();
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                    const std::string& Task, const std::string& Target) {
    forward(IDE, Component, Task, Target);
    const RunProgress* progress = form.ProgressForm().Progress();
    if (running_saved || Task != "Install Package" || !progress || progress->Done() * 2 < progress->Total())
      return;
    running_saved = true;
    bar_fault =
        BarFault(shots.Save(form.ProgressForm(), "progress-running.png"), *form.ProgressForm().progress_bar);
  });
  shots.Reached("the install started");
  form.Install->trigger();
  shots.Reached("the windows closed");
  if (!bar_fault.empty()) {
    std::cerr << "quaystone-screenshots: " << bar_fault << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace quaystone

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // It runs unattended: Qt's start-up failure ends it rather than wait in a box.
  quaystone::EndProgramOnErrorBoxes();
  // It answers the folder picker itself, which a system dialog would not let it.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  quaystone::StallWatchdog watchdog(
      quaystone::kStepLimit, "the start",
      quaystone::EndProgramOnStall("quaystone-screenshots", quaystone::kStepLimit));
  QApplication application(argc, argv);
  quaystone::InitialApplication();
  quaystone::UseInstalledSystemFonts();
  try {
    return quaystone::Run(argc > 1 ? argv[1] : "screenshots",
                          argc > 3 && std::string(argv[2]) == "--machine" ? argv[3] : "", watchdog);
  } catch (const std::exception& error) {
    std::cerr << "quaystone-screenshots: " << error.what() << "\n";
    return 1;
  }
}
