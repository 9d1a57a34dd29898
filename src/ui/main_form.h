#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "engine/dx_installer.h"
#include "platform/registry.h"
#include "ui/dx_form.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QSpinBox;
class QTreeWidget;

namespace quaystone {

class TDxActionButton;
class TDxProgressForm;
class TDxQuantumTreeList;

// The program's main window: a header, four pages (Install, Uninstall, Tools,
// About) and a run button whose command follows the page.
class TMainForm : public TDxForm {
  Q_OBJECT

 public:
  // The installer detects the IDEs in Registry, which must outlive the window.
  explicit TMainForm(Registry& Registry, QWidget* Owner = nullptr);
  ~TMainForm() override;

  TDxInstaller& Installer() const { return *FInstaller; }
  TDxQuantumTreeList& TreeList() const { return *FTreeList; }
  TDxProgressForm& ProgressForm() const { return *FProgressForm; }

  void InitialIDEListView();
  void InitialProfileInfo();

  // The window's controls, as designed.
  QFrame* PanHeader;
  QLabel* ImgLogo;
  QLabel* LblAppName;
  QLabel* LblDescription;
  QLabel* LblVersion;
  QTabWidget* PageFuns;
  QWidget* TabInstall;
  QWidget* TabUninstall;
  QWidget* TabTools;
  QWidget* TabAbout;
  QLineEdit* EditInstallFileDir;
  QAction* EditInstallFileDirRightButton;
  QLineEdit* EditVersion;
  QFrame* PanTreeList;
  QTreeWidget* IDEListView;
  TDxActionButton* BtnSearchNewPackages;
  // How many packages an install compiles at once; 0 shows as "Automatic".
  QSpinBox* EditCompileJobs;
  QLabel* LblCurrentProfile;
  TDxActionButton* BtnProfile;
  QLabel* LblProfileNote;
  QLabel* LblCustomProfile;
  QLabel* LinkDownApp;
  QLabel* LinkDownDoc;
  QLabel* LinkEmail;
  QPlainTextEdit* MemoReadme;
  QCheckBox* ChkHideBaseComponents;
  TDxActionButton* BtnRun;
  TDxActionButton* BtnExit;

  // The actions, in the order of their images.
  QAction* Install;
  QAction* Uninstall;
  QAction* ExitApp;
  QAction* ProfileExport;
  QAction* ProfileDelete;
  QAction* SearchNewPackages;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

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
  void RefreshTreeList(QCheckBox* Sender);
  void InstallExecute();
  void UninstallExecute();
  void SearchNewPackagesExecute();
  void ProfileExportExecute();
  void ProfileDeleteExecute();
  void URLLinkClick(QObject* Sender, const QString& Link);
  void ExitAppExecute();
  void RunInstaller(const TDxIDEArray& IDEArray, void (TDxInstaller::*Run)(const TDxIDEArray&));

  // Runs a handler as the application runs every event handler: a stopped
  // run ends silently, any other error is shown in the standard error report.
  void Execute(const std::function<void()>& Handler);
  void ShowErrorReport(const std::exception& Error);
  void ConnectAction(QAction* Action, void (TMainForm::*Handler)());

  Registry& FRegistry;
  std::unique_ptr<TDxInstaller> FInstaller;
  std::unique_ptr<TDxQuantumTreeList> FTreeList;
  std::unique_ptr<TDxProgressForm> FProgressForm;
};

}  // namespace quaystone
