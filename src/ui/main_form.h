#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "engine/dx_installer.h"
#include "platform/registry.h"
#include "ui/dx_form.h"
#include "ui/text_sized_spin_box.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QPushButton;

namespace quaystone {

class ActionButton;
class RunHistoryBox;
class TDxProgressForm;
class TDxQuantumTreeList;

// The program's main window: a header, four pages (Install, Uninstall, Tools,
// About) and a run button whose command follows the page.
class TMainForm : public TDxForm {
  Q_OBJECT

 public:
  // The installer detects the IDEs in Registry, which must outlive the window.
  explicit TMainForm(Registry& registry, QWidget* owner = nullptr);
  ~TMainForm() override;

  TDxInstaller& Installer() const { return *FInstaller; }
  TDxQuantumTreeList& TreeList() const { return *FTreeList; }
  TDxProgressForm& ProgressForm() const { return *FProgressForm; }

  void InitialIDEListView();
  void InitialProfileInfo();
  // Reads again what the window shows of the machine's settings: each IDE's
  // line on the Uninstall page and the run history. After every run and
  // every restore.
  void ShowMachineState();
  // At the program's start: offers the restore of a run that did not end,
  // and shows the machine as the restore left it.
  void OfferRestoreAtStart();

  // The window's controls, as designed.
  QFrame* pan_header;
  QLabel* img_logo;
  QLabel* LblAppName;
  QLabel* lbl_description;
  QLabel* LblVersion;
  QTabWidget* PageFuns;
  QWidget* tab_install;
  QWidget* tab_uninstall;
  QWidget* tab_tools;
  QWidget* tab_about;
  QLineEdit* EditInstallFileDir;
  QAction* edit_install_file_dir_right_button;
  QLineEdit* EditVersion;
  QFrame* PanTreeList;
  QTreeWidget* IDEListView;
  ActionButton* btn_search_new_packages;
  // How many packages an install compiles at once; 0 shows as "Automatic".
  TextSizedSpinBox* compile_jobs_edit;
  QLabel* LblCurrentProfile;
  ActionButton* BtnProfile;
  QLabel* lbl_profile_note;
  QLabel* LblCustomProfile;
  // The runs recorded on this machine, each restorable from here.
  RunHistoryBox* run_history;
  QLabel* LinkDownApp;
  QLabel* LinkDownDoc;
  QLabel* LinkEmail;
  QPlainTextEdit* MemoReadme;
  QCheckBox* ChkHideBaseComponents;
  ActionButton* BtnRun;
  ActionButton* BtnExit;
  // What a run would do, shown before anything changes (plan_preview.h).
  QPushButton* btn_preview_install;
  QPushButton* btn_preview_uninstall;

  // The actions, in the order of their images.
  QAction* Install;
  QAction* Uninstall;
  QAction* ExitApp;
  QAction* ProfileExport;
  QAction* ProfileDelete;
  QAction* SearchNewPackages;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateHeader();
  QWidget* CreateInstallPage();
  QWidget* CreateUninstallPage();
  QWidget* CreateToolsPage();
  QWidget* CreateAboutPage();

  void FormCreate();
  void FormDestroy();
  void PageFunsChange();
  void EditInstallFileDirRightButtonClick();
  void RefreshTreeList(QCheckBox* sender);
  void InstallExecute();
  void UninstallExecute();
  void PreviewInstallExecute();
  void PreviewUninstallExecute();
  // The IDEs ticked on the Uninstall page, in list order.
  TDxIDEArray CheckedIDEs() const;
  // Each IDE's line on the Uninstall page tells whether and from where it is installed.
  void ShowInstallStatuses();
  void SearchNewPackagesExecute();
  void ProfileExportExecute();
  void ProfileDeleteExecute();
  void URLLinkClick(QObject* sender, const QString& link);
  void ExitAppExecute();
  void RunInstaller(const TDxIDEArray& IDEArray, void (TDxInstaller::*run)(const TDxIDEArray&));

  // Runs a handler as the application runs every event handler: a stopped
  // run ends silently, any other error is shown in the standard error report.
  void Execute(const std::function<void()>& handler);
  void ShowErrorReport(const std::exception& error);
  void ConnectAction(QAction* Action, void (TMainForm::*handler)());

  Registry& registry_;
  std::unique_ptr<TDxInstaller> FInstaller;
  std::unique_ptr<TDxQuantumTreeList> FTreeList;
  std::unique_ptr<TDxProgressForm> FProgressForm;
};

}  // namespace quaystone
