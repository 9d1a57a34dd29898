/*
 * Builds the main window and carries out its commands. The constructor first creates the widgets,
 * then FormCreate makes the installer, the component tree and the progress window and ties the
 * installer's events to that window. Signal handlers pass through Execute, which turns an
 * exception into a message box. Install and Uninstall meet in RunInstaller, which hides this
 * window, runs the installer on a worker thread and has its events delivered back on the window's
 * thread. Tree and progress window hold a pointer to the installer, so it is created before them
 * and destroyed after them.
 */
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>

#include "catalogue/dx_profile.h"
#include "engine/dx_installer.h"
#include "engine/running_ides.h"
#include "platform/known_folders.h"
#include "platform/shell_open.h"
#include "ui/dx_action_button.h"
#include "ui/dx_images.h"
#include "ui/dx_progress_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/plan_preview.h"
#include "ui/run_history_box.h"
#include "ui/uninstall_confirmation.h"
#include "util/app_version.h"
#include "util/messages.h"
#include "util/resource_export.h"

namespace quaystone {
namespace {

// Where the About page's links point: the program's own download page, the
// library documentation's download page and the feedback address.
constexpr const char* kDownloadAppAddress = "https://quaystone.example.org/download";
constexpr const char* kDownloadDocAddress = "https://quaystone.example.org/library-documentation";
constexpr const char* kFeedbackAddress = "feedback@quaystone.example.org";

constexpr const char* kDescription =
    "Compiles the VCL component library from its sources and installs it into the Delphi, "
    "C++Builder and RAD Studio IDEs of this computer.";

// The hourglass for the length of a scope, restored on every way out.
class BusyCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is also why
  // the class cannot be copied: a copy would restore twice.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Target and text are both escaped, so an ampersand or quote in a profile path cannot break the
// link's markup.
QString Link(const QString& Target, const QString& Text) {
  return QString("<a href=\"%1\">%2</a>").arg(Target.toHtmlEscaped(), Text.toHtmlEscaped());
}

// With external links off, a click emits linkActivated instead of letting Qt open the address. The
// pages connect that signal to URLLinkClick, so a failure to open is reported through Execute.
QLabel* NewLinkLabel(const QString& caption, QWidget* Parent) {
  auto* label = new QLabel(caption, Parent);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  return label;
}

void ShowInformationBox(const std::string& Text) {
  // The parent is whichever window is active, not the main window, because that one is hidden
  // while the installer runs.
  QMessageBox box(QMessageBox::Information, "Information", QString::fromStdString(Text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

// Runs Call on Context's thread and waits for it to return; what it throws is
// thrown here. On that thread itself it runs at once.
void CallOnThreadOf(QObject* context, const std::function<void()>& call) {
  // A blocking queued call to the current thread would wait for itself forever, so this case calls
  // directly.
  if (QThread::currentThread() == context->thread()) {
    call();
    return;
  }
  // An exception must not escape into the receiving thread's event loop. It is stored there and
  // rethrown here once the blocking call has returned; the same wait keeps the captured references
  // valid.
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      context,
      [&] {
        try {
          call();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

// For the length of a run on another thread, the installer's events reach
// their receivers on the window's thread, one after the other in the order the
// run reports them; the run waits for each receiver, so a receiver sees the
// installer as it was when it reported (and the error question's answer
// decides how the run goes on).
class EventsOnWindowThread {
 public:
  // The members keep the handlers found at construction, and wrappers take their place in the
  // installer. Each wrapper checks its stored handler first, so an event nobody listened to stays
  // without effect. The wrappers hold this object's address, so it must stay in place and alive
  // until the worker has ended.
  EventsOnWindowThread(TDxInstaller& installer, QObject* context)
      : installer_(installer),
        progress_(installer.OnUpdateProgress()),
        progress_state_(installer.OnUpdateProgressState()),
        compiling_(installer.OnUpdateCompiling()),
        package_done_(installer.OnPackageDone()) {
    installer.SetOnUpdateProgress([this, context](TJclBorRADToolInstallation* IDE,
                                                  const TDxComponentProfile* Component,
                                                  const std::string& Task, const std::string& Target) {
      if (progress_) CallOnThreadOf(context, [&] { progress_(IDE, Component, Task, Target); });
    });
    installer.SetOnUpdateProgressState([this, context](const std::string& StateText) {
      if (progress_state_) CallOnThreadOf(context, [&] { progress_state_(StateText); });
    });
    installer.SetOnUpdateCompiling([this, context](const std::vector<std::string>& texts) {
      if (compiling_) CallOnThreadOf(context, [&] { compiling_(texts); });
    });
    installer.SetOnPackageDone([this, context](TJclBorRADToolInstallation* IDE, const std::string& name,
                                               TJclBDSPlatform platform, PackageOutcome outcome) {
      if (package_done_) CallOnThreadOf(context, [&] { package_done_(IDE, name, platform, outcome); });
    });
  }
  // Puts the stored handlers back. RunInstaller declares this object before it starts the worker,
  // and RunOffThisThread joins that worker before it returns or throws, so no event can arrive
  // while the handlers are being exchanged.
  ~EventsOnWindowThread() {
    installer_.SetOnUpdateProgress(std::move(progress_));
    installer_.SetOnUpdateProgressState(std::move(progress_state_));
    installer_.SetOnUpdateCompiling(std::move(compiling_));
    installer_.SetOnPackageDone(std::move(package_done_));
  }
  EventsOnWindowThread(const EventsOnWindowThread&) = delete;
  EventsOnWindowThread& operator=(const EventsOnWindowThread&) = delete;

 private:
  TDxInstaller& installer_;
  TDxUpdateProgressEvent progress_;
  TDxUpdateProgressStateEvent progress_state_;
  UpdateCompilingEvent compiling_;
  PackageDoneEvent package_done_;
};

// The type behind an exception_ptr can only be seen by rethrowing it, so it is thrown and caught
// again within this function. The stored exception itself is unaffected.
bool IsSilentAbort(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const SilentAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Runs Work on a thread of its own while this thread goes on handling its
// events (painting, resizing, a Stop click); returns when Work has ended, and
// throws here what it threw.
void RunOffThisThread(const std::function<void()>& work) {
  std::exception_ptr failure;
  std::atomic<bool> done = false;
  QEventLoop loop;
  // The worker refers to locals of this function by reference, so the function may not be left
  // before the join below.
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // The flag is set before quit is posted, so the loop below finds it set when that quit wakes
    // it. The quit is queued because a direct one would be lost if it came before exec had
    // started; a posted one waits for the loop.
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The loop can also end because something else quits the application. The flag, not the end of
  // exec, says whether the work is over, so the wait is simply taken up again.
  while (!done) {
    // A loop refuses to start while the application quits; the events that
    // the run waits for are still handled.
    if (loop.exec() != 0 && !done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // After the join the worker no longer writes to failure, so it can be read without a lock.
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

TMainForm::TMainForm(Registry& registry, QWidget* owner) : TDxForm(owner), registry_(registry) {
  // FormCreate fills and connects widgets that CreateControls makes, so the order is fixed.
  CreateControls();
  FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

// Wraps a parameterless member function so that the action runs it under Execute. Connecting the
// handler directly would let its exceptions escape into Qt's event handling.
void TMainForm::ConnectAction(QAction* Action, void (TMainForm::*handler)()) {
  connect(Action, &QAction::triggered, this,
          [this, handler] { Execute([this, handler] { (this->*handler)(); }); });
}

// Builds only widgets and actions; installer and tree do not exist yet. The actions come first
// because the buttons, among them one on the Tools page, are given them as they are created.
// Handlers connected here may use the installer or tree, since they run only on later signals.
void TMainForm::CreateControls() {
  Install = new QAction(GetMainImage(MainImage::Install), "&Install", this);
  Uninstall = new QAction(GetMainImage(MainImage::Uninstall), "&Uninstall", this);
  ExitApp = new QAction(GetMainImage(MainImage::Exit), "E&xit", this);
  ProfileExport = new QAction(GetMainImage(MainImage::ProfileExport), "Export Built-in Profile", this);
  ProfileDelete = new QAction(GetMainImage(MainImage::ProfileDelete), "Delete Custom Profile", this);
  SearchNewPackages = new QAction(GetMainImage(MainImage::SearchNewPackages), "Search New Packages", this);
  ConnectAction(Install, &TMainForm::InstallExecute);
  ConnectAction(Uninstall, &TMainForm::UninstallExecute);
  ConnectAction(ExitApp, &TMainForm::ExitAppExecute);
  ConnectAction(ProfileExport, &TMainForm::ProfileExportExecute);
  ConnectAction(ProfileDelete, &TMainForm::ProfileDeleteExecute);
  ConnectAction(SearchNewPackages, &TMainForm::SearchNewPackagesExecute);

  QWidget* header = CreateHeader();
  PageFuns = new QTabWidget(this);
  tab_install = CreateInstallPage();
  tab_uninstall = CreateUninstallPage();
  tab_tools = CreateToolsPage();
  tab_about = CreateAboutPage();
  // The access keys differ from the run and exit buttons' (I, U, X).
  PageFuns->addTab(tab_install, "I&nstall");
  PageFuns->addTab(tab_uninstall, "Unin&stall");
  PageFuns->addTab(tab_tools, "&Tools");
  PageFuns->addTab(tab_about, "&About");

  ChkHideBaseComponents = new QCheckBox("&Hide Base Components", this);
  BtnRun = new ActionButton(this);
  BtnRun->SetAction(Install);
  BtnExit = new ActionButton(this);
  BtnExit->SetAction(ExitApp);
  for (ActionButton* button : {BtnRun, BtnExit}) button->setMinimumSize(85, 25);
  connect(ChkHideBaseComponents, &QCheckBox::toggled, this,
          [this] { Execute([this] { RefreshTreeList(ChkHideBaseComponents); }); });

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(8, 0, 8, 8);
  bottom->addWidget(ChkHideBaseComponents);
  bottom->addStretch(1);
  bottom->addWidget(BtnRun);
  bottom->addWidget(BtnExit);
  auto* middle = new QVBoxLayout;
  middle->setContentsMargins(8, 8, 8, 0);
  middle->addWidget(PageFuns);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(header);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);

  resize(804, 582);
}

QWidget* TMainForm::CreateHeader() {
  auto* band = new QWidget(this);
  pan_header = new QFrame(band);
  pan_header->setFixedHeight(97);
  pan_header->setAutoFillBackground(true);
  QPalette white = pan_header->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
  pan_header->setPalette(white);

  LblAppName = new QLabel(pan_header);
  QFont title_font = MakeSansSerifFont({"Tahoma"});
  title_font.setPixelSize(21);
  title_font.setBold(true);
  LblAppName->setFont(title_font);
  LblVersion = new QLabel(pan_header);
  lbl_description = new QLabel(kDescription, pan_header);
  lbl_description->setWordWrap(true);
  img_logo = new QLabel(pan_header);
  img_logo->setFixedSize(64, 64);
  // The pixmap is requested for the screen's scale: at a ratio of 1.5 the 64-pixel logo is asked
  // for at 96 device pixels and still fills 64 logical ones, so it stays sharp.
  img_logo->setPixmap(GetLogoImage().pixmap(QSize(64, 64), devicePixelRatioF()));

  auto* title_row = new QHBoxLayout;
  title_row->setSpacing(10);
  title_row->addWidget(LblAppName, 0, Qt::AlignBaseline);
  title_row->addWidget(LblVersion, 0, Qt::AlignBaseline);
  title_row->addStretch(1);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(6);
  texts->addStretch(1);
  texts->addLayout(title_row);
  texts->addWidget(lbl_description);
  texts->addStretch(1);
  auto* header_layout = new QHBoxLayout(pan_header);
  header_layout->setContentsMargins(16, 8, 16, 8);
  header_layout->addLayout(texts, 1);
  header_layout->addWidget(img_logo, 0, Qt::AlignTop | Qt::AlignRight);

  auto* bevel = new QFrame(band);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  auto* band_layout = new QVBoxLayout(band);
  band_layout->setContentsMargins(0, 0, 0, 0);
  band_layout->setSpacing(0);
  band_layout->addWidget(pan_header);
  band_layout->addWidget(bevel);
  return band;
}

QWidget* TMainForm::CreateInstallPage() {
  auto* page = new QWidget;
  auto* dir_label = new QLabel("Installation File &Directory:", page);
  EditInstallFileDir = new QLineEdit(page);
  EditInstallFileDir->setReadOnly(true);
  edit_install_file_dir_right_button =
      EditInstallFileDir->addAction(GetMainImage(MainImage::Folder), QLineEdit::TrailingPosition);
  edit_install_file_dir_right_button->setToolTip("Select Installation File Directory");
  connect(edit_install_file_dir_right_button, &QAction::triggered, this,
          [this] { Execute([this] { EditInstallFileDirRightButtonClick(); }); });
  // Sends the edit's key presses through eventFilter, which lets the keyboard open the folder
  // picker; the folder action itself is reached by mouse.
  EditInstallFileDir->installEventFilter(this);
  dir_label->setBuddy(EditInstallFileDir);
  auto* version_label = new QLabel("Version:", page);
  EditVersion = new QLineEdit(page);
  EditVersion->setReadOnly(true);
  // The width follows the font: room for 14 digits at least and, by the next line, for 28 at most,
  // so the directory edit gets the rest of the row.
  EditVersion->setMinimumWidth(EditVersion->fontMetrics().horizontalAdvance(QString(14, '0')));
  EditVersion->setMaximumWidth(EditVersion->minimumWidth() * 2);
  version_label->setBuddy(EditVersion);
  // Only an empty frame at this point; FormCreate puts the component tree into it once the
  // installer exists.
  PanTreeList = new QFrame(page);
  PanTreeList->setFrameShape(QFrame::StyledPanel);

  auto* row = new QHBoxLayout;
  row->addWidget(dir_label);
  row->addWidget(EditInstallFileDir, 1);
  row->addSpacing(8);
  row->addWidget(version_label);
  row->addWidget(EditVersion);
  btn_preview_install = new QPushButton("Preview", page);
  connect(btn_preview_install, &QPushButton::clicked, this,
          [this] { Execute([this] { PreviewInstallExecute(); }); });
  row->addWidget(btn_preview_install);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(row);
  layout->addWidget(PanTreeList, 1);
  return page;
}

QWidget* TMainForm::CreateUninstallPage() {
  auto* page = new QWidget;
  auto* label = new QLabel("Uninstall DevExpress Components in the Following Selected IDEs:", page);
  IDEListView = new QTreeWidget(page);
  IDEListView->setColumnCount(2);
  IDEListView->setHeaderLabels({"IDE Name", "Installed"});
  IDEListView->setRootIsDecorated(false);
  IDEListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  IDEListView->header()->setSectionResizeMode(QHeaderView::Stretch);
  label->setBuddy(IDEListView);
  btn_preview_uninstall = new QPushButton("Preview", page);
  connect(btn_preview_uninstall, &QPushButton::clicked, this,
          [this] { Execute([this] { PreviewUninstallExecute(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btn_preview_uninstall);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(label);
  layout->addWidget(IDEListView, 1);
  layout->addLayout(buttons);
  return page;
}

QWidget* TMainForm::CreateToolsPage() {
  auto* page = new QWidget;
  auto* packages = new QGroupBox("Packages", page);
  btn_search_new_packages = new ActionButton(packages);
  btn_search_new_packages->SetAction(SearchNewPackages);
  auto* packages_layout = new QHBoxLayout(packages);
  packages_layout->addWidget(btn_search_new_packages);
  packages_layout->addStretch(1);
  auto* jobs_label = new QLabel("Packages compiled at once:", packages);
  compile_jobs_edit = new TextSizedSpinBox(packages);
  compile_jobs_edit->setRange(0, 64);
  // A spin box shows its special text in place of its lowest value, so 0 reads "Automatic".
  // InstallExecute hands that 0 on to SetJobs unchanged; raising the range's minimum would attach
  // the text to another number.
  compile_jobs_edit->setSpecialValueText("Automatic");  // one per logical processor
  jobs_label->setBuddy(compile_jobs_edit);
  packages_layout->addWidget(jobs_label);
  packages_layout->addWidget(compile_jobs_edit);

  auto* profile = new QGroupBox("Profile", page);
  LblCurrentProfile = new QLabel(profile);
  LblCurrentProfile->setTextFormat(Qt::PlainText);
  // Its action is set in InitialProfileInfo, which chooses export or delete by whether the custom
  // profile exists.
  BtnProfile = new ActionButton(profile);
  lbl_profile_note = new QLabel("* Profile changes will take effect after re-open the software.", profile);
  lbl_profile_note->setWordWrap(true);
  LblCustomProfile = NewLinkLabel(QString(), profile);
  LblCustomProfile->setWordWrap(true);
  connect(LblCustomProfile, &QLabel::linkActivated, this,
          [this](const QString& Target) { Execute([&] { URLLinkClick(LblCustomProfile, Target); }); });
  auto* button_row = new QHBoxLayout;
  button_row->addWidget(BtnProfile);
  button_row->addWidget(lbl_profile_note, 1);
  auto* profile_layout = new QVBoxLayout(profile);
  profile_layout->addWidget(LblCurrentProfile);
  profile_layout->addLayout(button_row);
  profile_layout->addWidget(LblCustomProfile);

  run_history = new RunHistoryBox(registry_, page);
  // A restore can change both what is installed and the history, so the statuses and the history
  // are read again.
  connect(run_history, &RunHistoryBox::Restored, this, [this] { Execute([this] { ShowMachineState(); }); });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(packages);
  layout->addWidget(profile);
  layout->addWidget(run_history, 1);
  return page;
}

QWidget* TMainForm::CreateAboutPage() {
  auto* page = new QWidget;
  // The three labels start with the bare address as text. FormCreate reads that text back to build
  // the links, so nothing else may be put in it here.
  LinkDownApp = NewLinkLabel(kDownloadAppAddress, page);
  LinkDownDoc = NewLinkLabel(kDownloadDocAddress, page);
  LinkEmail = NewLinkLabel(kFeedbackAddress, page);
  auto* links = new QGridLayout;
  links->setColumnStretch(1, 1);
  const std::pair<const char*, QLabel*> rows[] = {{"Download Latest Version:", LinkDownApp},
                                                  {"Download DevExpress VCL Documentation:", LinkDownDoc},
                                                  {"Feedback and Bug Report:", LinkEmail}};
  int row = 0;
  for (const auto& [caption, link] : rows) {
    links->addWidget(new QLabel(caption, page), row, 0);
    links->addWidget(link, row, 1);
    connect(link, &QLabel::linkActivated, this,
            [this, link](const QString& Target) { Execute([&] { URLLinkClick(link, Target); }); });
    ++row;
  }
  MemoReadme = new QPlainTextEdit(page);
  MemoReadme->setReadOnly(true);
  MemoReadme->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoReadme->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(links);
  layout->addWidget(MemoReadme, 1);
  return page;
}

void TMainForm::FormCreate() {
  setWindowTitle(ApplicationTitle());
  setWindowIcon(GetLogoImage());
  LblAppName->setText(ApplicationTitle());
  LblVersion->setText(QString::fromStdString(GetAppVersionText()));
  PageFuns->setCurrentWidget(tab_install);
  // The first page needs no call of PageFunsChange: CreateControls has already given the run
  // button the Install action and left the check box visible, which is the state that function
  // sets for this page.
  connect(PageFuns, &QTabWidget::currentChanged, this, [this] { Execute([this] { PageFunsChange(); }); });

  // Must come before the tree and the progress window, which are both given its raw pointer below.
  FInstaller = std::make_unique<TDxInstaller>(registry_);

  PanTreeList->setFrameShape(QFrame::NoFrame);
  FTreeList = std::make_unique<TDxQuantumTreeList>(FInstaller.get(), PanTreeList);
  // Qt's tab order follows creation, and the tree is created after all the pages, so without this
  // it would be reached last instead of right after the version.
  setTabOrder(EditVersion, FTreeList->TreeList());

  FProgressForm = std::make_unique<TDxProgressForm>();
  // Closing the main window ends the program, whatever the progress window shows.
  FProgressForm->setAttribute(Qt::WA_QuitOnClose, false);
  FProgressForm->SetInstaller(FInstaller.get());
  // These handlers capture this window and use FProgressForm when called, so FormDestroy clears
  // them before it destroys that form. During a run EventsOnWindowThread wraps them, which keeps
  // the widget calls on the window's thread.
  FInstaller->SetOnUpdateProgress(
      [this](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component, const std::string& Task,
             const std::string& Target) { FProgressForm->UpdateProgress(IDE, Component, Task, Target); });
  FInstaller->SetOnUpdateProgressState(
      [this](const std::string& StateText) { FProgressForm->UpdateProgressState(StateText); });
  FInstaller->SetOnPackageDone(
      [this](TJclBorRADToolInstallation* IDE, const std::string& name, TJclBDSPlatform platform,
             PackageOutcome outcome) { FProgressForm->PackageDone(IDE, name, platform, outcome); });
  SetInformationHandler(ShowInformationBox);

  InitialIDEListView();
  InitialProfileInfo();

  // Each label's address serves as both target and caption. This may run only once per label,
  // since afterwards text() returns the link's markup instead of the address.
  LinkDownApp->setText(Link(LinkDownApp->text(), LinkDownApp->text()));
  LinkDownDoc->setText(Link(LinkDownDoc->text(), LinkDownDoc->text()));
  LinkEmail->setText(Link("mailto:" + LinkEmail->text(), LinkEmail->text()));

  // The readme is a resource of the program and takes a detour through a temporary file. That file
  // is closed before it is removed, because Windows does not delete a file that is still open, and
  // it is removed even when it could not be read.
  const std::string readme = CreateUniqueTemporaryFile("Readme", ".txt");
  ExportResourceToFile(readme, "Readme", "TXT");
  QFile file(QString::fromStdString(readme));
  if (file.open(QIODevice::ReadOnly)) {
    MemoReadme->setPlainText(QString::fromUtf8(file.readAll()).replace("\r\n", "\n"));
    file.close();
  }
  file.remove();
  // Qt measures tab stops in pixels, so four spaces are measured in the view's own font.
  MemoReadme->setTabStopDistance(MemoReadme->fontMetrics().horizontalAdvance(QString(4, ' ')));
}

void TMainForm::FormDestroy() {
  // The callbacks go first, since they lead into this window and the progress form. The form and
  // the tree follow, and the installer they point to goes last.
  SetInformationHandler({});
  if (FInstaller) {
    FInstaller->SetOnUpdateProgress({});
    FInstaller->SetOnUpdateProgressState({});
    FInstaller->SetOnPackageDone({});
  }
  FProgressForm.reset();
  FTreeList.reset();
  FInstaller.reset();
}

void TMainForm::InitialIDEListView() {
  IDEListView->clear();
  const TDxIDEs& ides = FInstaller->IDEs();
  for (int i = 0; i < ides.Count(); ++i) {
    // Row i stands for Installations(i). ShowInstallStatuses and CheckedIDEs find the IDE by row
    // number alone, so the list must not be sorted or filtered.
    auto* item = new QTreeWidgetItem(IDEListView, {QString::fromStdString(ides.Installations(i)->Name())});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  ShowInstallStatuses();
}

void TMainForm::ShowInstallStatuses() {
  // Only the second column is rewritten, so the user's check marks survive a refresh.
  for (int i = 0; i < IDEListView->topLevelItemCount(); ++i) {
    IDEListView->topLevelItem(i)->setText(
        1, InstallStatusText(FInstaller->InstallStatus(FInstaller->IDEs().Installations(i))));
  }
}

void TMainForm::ShowMachineState() {
  ShowInstallStatuses();
  run_history->Refresh();
}

void TMainForm::OfferRestoreAtStart() {
  // Called from main and not through Execute, so an exception here reaches main's handler, which
  // shows it and ends the program.
  if (OfferRestoreOfUnfinishedRun(registry_, this)) ShowMachineState();
}

void TMainForm::InitialProfileInfo() {
  // The caption tells which profile the installer is using, while the link and button go by the
  // file on disk. The two can differ after an export or delete, as the page's note about reopening
  // the program says.
  LblCurrentProfile->setText(FInstaller->Profile().IsCustomProfile() ? "Current Profile: <Custom>"
                                                                     : "Current Profile: <Built-in>");
  const QString path = QString::fromStdString(TDxProfile::GetCustomProfileFileName());
  const bool exists = QFileInfo(path).isFile();
  LblCustomProfile->setText("Custom Profile: " + Link(path, path));
  LblCustomProfile->setVisible(exists);
  BtnProfile->SetAction(exists ? ProfileDelete : ProfileExport);
}

void TMainForm::PageFunsChange() {
  QWidget* page = PageFuns->currentWidget();
  if (page == tab_install) {
    BtnRun->SetAction(Install);
  } else if (page == tab_uninstall) {
    BtnRun->SetAction(Uninstall);
    ShowInstallStatuses();  // a run since may have changed them
  } else {
    BtnRun->hide();
  }
  // Base components are hidden in the install page's tree only, so the check box has no meaning
  // elsewhere.
  ChkHideBaseComponents->setVisible(page == tab_install);
}

void TMainForm::EditInstallFileDirRightButtonClick() {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Cancelling leaves the old directory, version and tree untouched, as does a choice that is not
  // an existing folder.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString folder = QDir::toNativeSeparators(dialog.selectedFiles().first());
  if (!QFileInfo(folder).isDir()) return;

  EditInstallFileDir->setText(folder);
  const std::string install_file_dir = folder.toStdString();
  EditVersion->setText(QString::fromStdString(
      TDxProfile::GetDxBuildNumberAsVersion(TDxProfile::GetDxBuildNumber(install_file_dir))));
  {
    // The scope ends the hourglass before the tree is filled again, and also when reading the
    // directory throws.
    BusyCursor wait;
    FInstaller->SetInstallFileDir(install_file_dir);
  }
  // The tree is filled only now because it shows what the installer holds, and that has just
  // changed with the directory.
  RefreshTreeList(ChkHideBaseComponents);
}

void TMainForm::RefreshTreeList(QCheckBox* sender) { FTreeList->DispData(sender->isChecked()); }

void TMainForm::InstallExecute() {
  if (FTreeList->GetSelectedComponentCount() == 0) return;
  // The job count is taken from the Tools page at each start, so a change there applies to the
  // next run. The IDEs come from IDEsToInstall, not from the Uninstall page's check marks.
  FInstaller->SetJobs(compile_jobs_edit->value());
  RunInstaller(IDEsToInstall(*FInstaller), &TDxInstaller::Install);
}

void TMainForm::UninstallExecute() {
  const TDxIDEArray ide_array = CheckedIDEs();
  if (ide_array.empty()) return;
  RunInstaller(ide_array, &TDxInstaller::Uninstall);
}

void TMainForm::PreviewInstallExecute() {
  if (FTreeList->GetSelectedComponentCount() == 0) return;
  // Same condition and same IDE list as InstallExecute, but PlanInstall takes the place of the
  // run. Keep the two alike, or the preview will describe something other than what Install does.
  ShowPlanPreview(this, "Install Preview", FInstaller->PlanInstall(IDEsToInstall(*FInstaller)));
}

void TMainForm::PreviewUninstallExecute() {
  const TDxIDEArray ide_array = CheckedIDEs();
  if (ide_array.empty()) return;
  ShowPlanPreview(this, "Uninstall Preview", FInstaller->PlanUninstall(ide_array));
}

TDxIDEArray TMainForm::CheckedIDEs() const {
  TDxIDEArray ide_array;
  for (int i = 0; i < IDEListView->topLevelItemCount(); ++i) {
    if (IDEListView->topLevelItem(i)->checkState(0) == Qt::Checked) {
      ide_array.push_back(FInstaller->IDEs().Installations(i));
    }
  }
  return ide_array;
}

// Common path of both runs. The checks that can end it early come before the window is hidden, so
// returning from them needs no clean-up; after hide, both the normal and the failing way must show
// the window again.
void TMainForm::RunInstaller(const TDxIDEArray& IDEArray, void (TDxInstaller::*run)(const TDxIDEArray&)) {
  if (const std::string running = RunningIDEsMessage(FInstaller->IDEs()); !running.empty()) {
    ShowInformation(running);
    return;
  }
  // Only an uninstall asks first; the member function pointer tells the two runs apart, here and
  // in the count below.
  if (run == &TDxInstaller::Uninstall && !ConfirmUninstall(IDEArray, this)) return;
  hide();
  try {
    FProgressForm->Initial();
    // An install gives the progress window the planned compiles to count against; an uninstall
    // passes an empty list.
    FProgressForm->StartCounting(run == &TDxInstaller::Install ? PlannedCompiles(*FInstaller, IDEArray)
                                                               : std::vector<PlatformTally>{});
    // The run works on a thread of its own; this one shows what it reports.
    EventsOnWindowThread events(*FInstaller, this);
    // Blocks until the run has ended but keeps handling events, so the captured references stay
    // valid. An exception from the worker is thrown again here, and leaving the try block gives
    // the installer its own handlers back before the catch block runs.
    RunOffThisThread([&] { (FInstaller.get()->*run)(IDEArray); });
  } catch (...) {
    // A stop by the user arrives as SilentAbort and is not reported to the progress window as an
    // abandoned run; other exceptions are.
    if (!IsSilentAbort(std::current_exception())) FProgressForm->RunAbandoned();
    show();
    // The run's own error is the one to report; what the machine holds is
    // shown as far as it can be read.
    try {
      ShowMachineState();
    } catch (const std::exception&) {
    }
    // The inner handler has finished by now, so this rethrows the run's exception and not one from
    // the refresh. Execute then reports it or, for a stop, stays silent.
    throw;
  }
  show();
  ShowMachineState();
}

void TMainForm::SearchNewPackagesExecute() {
  BusyCursor wait;
  std::vector<std::string> list;
  FInstaller->SearchNewPackages(list);
  if (list.empty()) return;
  std::string text;
  for (const std::string& entry : list) text += entry + '\n';
  ShowInformation(text);
}

void TMainForm::ProfileExportExecute() {
  TDxProfile::ExportBuiltInProfile(TDxProfile::GetCustomProfileFileName());
  // The export has written the very path this call looks for, so the link appears and the button
  // changes from export to delete.
  InitialProfileInfo();
}

void TMainForm::ProfileDeleteExecute() {
  TDxProfile::DeleteCustomProfile();
  InitialProfileInfo();
}

// Serves the web addresses, the mailto address and the custom profile's path alike.
void TMainForm::URLLinkClick(QObject*, const QString& link) {
  ShellOpen(link.toStdString(), static_cast<std::uintptr_t>(window()->winId()));
}

void TMainForm::ExitAppExecute() { close(); }

// SilentAbort is caught ahead of std::exception so that a stopped run never brings up an error
// box. An exception not derived from std::exception passes through, so handlers should throw only
// derived types.
void TMainForm::Execute(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const SilentAbort&) {
    // A stopped run: the user asked for it, so nothing is shown.
  } catch (const std::exception& error) {
    ShowErrorReport(error);
  }
}

void TMainForm::ShowErrorReport(const std::exception& error) {
  // The message is read as UTF-8, so code that throws must encode paths in its text that way.
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), QString::fromUtf8(error.what()), QMessageBox::Ok,
                  this);
  box.exec();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The directory edit is read-only; Enter, Space, F4 or Alt+Down open the
  // folder picker, as the button at its right end does.
  if (watched == EditInstallFileDir && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Down counts only together with Alt; the other keys open the picker whatever modifiers are
    // held.
    const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                       key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                       (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier);
    if (opens) {
      // Triggering the action takes the same way as a click, including Execute. Returning true
      // then keeps the key from the edit, while other events go on to the base class.
      edit_install_file_dir_right_button->trigger();
      return true;
    }
  }
  return TDxForm::eventFilter(watched, event);
}

}  // namespace quaystone
