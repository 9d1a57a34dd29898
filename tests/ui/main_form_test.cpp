/*
 * Drives the main window as a user does, on a machine set up for each test, and checks what the
 * window, the installer and the files show afterwards. A modal window holds up the click that
 * opens it, so a test queues its answers in answerer_ first and clicks last; when the click
 * returns, the run is over. RunRecorder stands between the installer and the window to see which
 * IDEs a run reached. Derived fixtures start from a finished install or from the built-in
 * catalogue. The tests of font names need no window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "catalogue/dx_profile.h"
#include "main_form_driver.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/run_journal.h"
#include "platform/shell_open.h"
#include "support/helper_program.h"
#include "support/undeletable_file.h"
#include "ui/dx_action_button.h"
#include "ui/dx_progress_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/run_history_box.h"
#include "ui_sandbox.h"
#include "util/app_version.h"
#include "util/resource_export.h"

namespace quaystone {
namespace {

using testing::ChooseInFolderDialog;
using testing::ChooseInstallFileDir;
using testing::LogLines;
using testing::MessageSeen;
using testing::ModalAnswerer;
using testing::PressInMessageBox;
using testing::UiSandbox;

// The IDEs that a run's step events named, in the order they first appear.
class RunRecorder {
 public:
  // Takes the place of the handler already set and passes each event on to it, so the window goes
  // on showing progress. A handler must be set beforehand, as forward is called unchecked, and the
  // recorder must outlive the runs it watches, as the new handler holds its address.
  explicit RunRecorder(TDxInstaller& installer) {
    TDxUpdateProgressEvent forward = installer.OnUpdateProgress();
    installer.SetOnUpdateProgress([this, forward](TJclBorRADToolInstallation* IDE,
                                                  const TDxComponentProfile* Component,
                                                  const std::string& Task, const std::string& Target) {
      // Only a change of IDE is noted: steps for IDE 0, 0, 2, 2 give 0, 2. A run that came back to
      // an IDE would list it again, so comparing the whole list also proves that each IDE was
      // finished in one go.
      if (ides.empty() || ides.back() != IDE) ides.push_back(IDE);
      // Called before the event is passed on, so what a test does here, such as pressing Stop, is
      // in place when the window handles the step.
      if (on_step) on_step(Task);
      forward(IDE, Component, Task, Target);
    });
  }
  TDxIDEArray ides;
  std::function<void(const std::string& Task)> on_step;
};

TEST(FormFont, FallsBackToTahomaThenToASansSerifStandIn) {
  // Names are matched without regard to case, and a name the program knows comes back in the
  // program's own spelling: "segoe ui" gives "Segoe UI", and "dejavu sans" gives "DejaVu Sans"
  // although a serif face stands before it.
  const struct {
    QStringList installed;
    const char* expected;
  } cases[] = {{{"Arial", "Segoe UI"}, "Segoe UI"},
               {{"segoe ui"}, "Segoe UI"},
               {{"Arial", "Tahoma"}, "Tahoma"},
               {{"Arial"}, "Arial"},
               // The stand-ins' own order counts, not the order they are installed in.
               {{"DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
               {{"DejaVu Serif", "dejavu sans"}, "DejaVu Sans"},
               // No stand-in: an installed face whose name says sans-serif, a plain
               // one before one for a script, never a monospace, narrow or symbol one.
               {{"Times New Roman", "Open Sans"}, "Open Sans"},
               {{"Georgia", "Verdana"}, "Verdana"},
               {{"Noto Sans Adlam", "Noto Sans", "Noto Serif"}, "Noto Sans"},
               {{"Source Sans Pro", "Times New Roman"}, "Source Sans Pro"},
               // Nothing known: the name stays, and the style hint decides.
               {{"DejaVu Sans Mono", "Liberation Sans Narrow", "Noto Sans Symbols", "Noto Serif"}, "Tahoma"},
               {{"Times New Roman"}, "Tahoma"},
               {{}, "Tahoma"}};
  for (const auto& c : cases)
    EXPECT_EQ(GetFormFontName(c.installed), c.expected) << c.installed.join(",").toStdString();
}

TEST(FormFont, TheTitleFontFallsBackLikeTheForms) {
  EXPECT_EQ(GetSansSerifFontName({"Tahoma"}, {"Segoe UI", "Tahoma"}), "Tahoma");
  EXPECT_EQ(GetSansSerifFontName({"Tahoma"}, {"Segoe UI", "DejaVu Sans"}), "DejaVu Sans");
  // The hint steers Qt to a sans-serif face where the named one is missing.
  EXPECT_EQ(MakeSansSerifFont({"Tahoma"}).styleHint(), QFont::SansSerif);
}

class MainFormTest : public ::testing::Test {
 protected:
  // With the small profile the window reports a custom profile, and the vendor folder shows five
  // components. A derived fixture passes false to start on the built-in catalogue.
  explicit MainFormTest(bool small_profile = true) : machine_({}, small_profile) {}
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(machine_.registry());
    form_->show();
  }
  void TearDown() override { form_.reset(); }

  TDxIDEs& IDEs() { return form_->Installer().IDEs(); }
  // The index is also the row in the IDE list of the Uninstall page: IDE(2) and topLevelItem(2)
  // stand for the same IDE.
  TJclBorRADToolInstallation* IDE(int index) { return IDEs().Installations(index); }
  void ChooseVendorFolder() { ChooseInstallFileDir(*form_, answerer_, machine_.sandbox().vendor_folder); }
  // Every component of the IDE set to State (unavailable ones stay as they are).
  void SetAllStates(int ide, TDxComponentState state) {
    for (auto& component : *form_->Installer().GetComponents(IDE(ide))) component->SetState(state);
  }

  // Declared first and so destroyed last: the form is built on this machine's registry.
  UiSandbox machine_;
  ModalAnswerer answerer_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainFormTest, StartsOnTheInstallPageWithTheIDEsAndProfileShown) {
  EXPECT_EQ(form_->windowTitle(), "Quaystone");
  EXPECT_EQ(form_->LblAppName->text(), "Quaystone");
  EXPECT_EQ(form_->ProgressForm().windowTitle(), "Quaystone");
  EXPECT_EQ(form_->LblVersion->text().toStdString(), GetAppVersionText());
  EXPECT_EQ(form_->PageFuns->currentWidget(), form_->tab_install);
  EXPECT_TRUE(form_->BtnRun->isVisible());
  EXPECT_EQ(form_->BtnRun->text(), "&Install");
  EXPECT_TRUE(form_->EditInstallFileDir->text().isEmpty());
  EXPECT_TRUE(form_->EditVersion->text().isEmpty());
  // No columns at all is how the tree looks before a folder is chosen; once built, it has at least
  // the column of names.
  EXPECT_EQ(form_->TreeList().TreeList()->columnCount(), 0);
  EXPECT_EQ(form_->TreeList().TreeList()->topLevelItemCount(), 0);

  // An ASSERT, because topLevelItem() answers null past the last row and the loop dereferences it.
  ASSERT_EQ(form_->IDEListView->topLevelItemCount(), IDEs().Count());
  for (int i = 0; i < IDEs().Count(); ++i) {
    EXPECT_EQ(form_->IDEListView->topLevelItem(i)->text(0).toStdString(), IDE(i)->Name());
    EXPECT_EQ(form_->IDEListView->topLevelItem(i)->checkState(0), Qt::Unchecked);
  }
  EXPECT_EQ(form_->LblCurrentProfile->text(), "Current Profile: <Custom>");
  EXPECT_EQ(form_->BtnProfile->text(), "Delete Custom Profile");

  EXPECT_EQ(form_->LinkDownApp->text(),
            "<a href=\"https://quaystone.example.org/download\">https://quaystone.example.org/download</a>");
  EXPECT_EQ(form_->LinkEmail->text(),
            "<a href=\"mailto:feedback@quaystone.example.org\">feedback@quaystone.example.org</a>");

  // The change log is the program's "Readme" text, and its temporary copy is gone.
  const std::string readme = machine_.dir() / "readme.txt";
  ExportResourceToFile(readme, "Readme", "TXT");
  // QPlainTextEdit gives its text back with bare line feeds, so the CR LF pairs of the exported
  // file are turned into those before comparing.
  EXPECT_EQ(form_->MemoReadme->toPlainText(),
            QString::fromStdString(testing::ReadFile(readme)).replace("\r\n", "\n"));
  // Two empty texts are equal too; without this check the comparison would pass with no text
  // loaded.
  EXPECT_FALSE(form_->MemoReadme->toPlainText().isEmpty());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(machine_.temp_folder())) {
    if (entry.path().filename().string().starts_with("Readme")) left.push_back(entry.path().string());
  }
  EXPECT_TRUE(left.empty());
}

TEST_F(MainFormTest, WindowsUseTheDesignedFontOrItsFallback) {
  // Worked out from the fonts of the system the test runs on, so the test holds with or without
  // Segoe UI installed.
  const QString expected = GetFormFontName(QFontDatabase::families());
  EXPECT_EQ(form_->font().family(), expected);
  EXPECT_EQ(form_->font().pointSize(), 9);
  EXPECT_EQ(form_->EditInstallFileDir->font().family(), expected);
  EXPECT_EQ(form_->ProgressForm().font().family(), expected);
  EXPECT_EQ(form_->ProgressForm().ProgressLogs->font().family(), expected);
  // The title keeps its own font.
  EXPECT_EQ(form_->LblAppName->font().family(), GetSansSerifFontName({"Tahoma"}, QFontDatabase::families()));
  EXPECT_TRUE(form_->LblAppName->font().bold());
  // The title's size is set in pixels, unlike the form's 9 points; pointSize() would answer -1 for
  // it.
  EXPECT_EQ(form_->LblAppName->font().pixelSize(), 21);
}

TEST_F(MainFormTest, ChoosingTheFolderShowsItsVersionAndBuildsTheTree) {
  ChooseVendorFolder();
  EXPECT_EQ(form_->EditInstallFileDir->text().toStdString(), machine_.sandbox().vendor_folder);
  EXPECT_EQ(form_->EditVersion->text(), "16.1.4");
  // One column for the names and one for each IDE: 1 + 3 = 4 on this machine.
  EXPECT_EQ(form_->TreeList().TreeList()->columnCount(), 1 + IDEs().Count());
  EXPECT_EQ(form_->TreeList().ComponentsNode()->text(0), "Components (5)");
  // Null means that each override cursor set on the way was taken back; one left over would keep
  // showing over the whole application.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(answerer_.AllAnswered());
}

TEST_F(MainFormTest, PagesSetUpTheRunButtonAndTheCheckBox) {
  // Install and Uninstall are each entered from About, where the run button is hidden, so the
  // button has to come back as well as change its caption. The caption is null where the button is
  // hidden and its text does not matter.
  const struct {
    QWidget* page;
    bool run_visible;
    const char* run_caption;
    bool check_box_visible;
  } pages[] = {
      {form_->tab_uninstall, true, "&Uninstall", false}, {form_->tab_tools, false, nullptr, false},
      {form_->tab_about, false, nullptr, false},         {form_->tab_install, true, "&Install", true},
      {form_->tab_about, false, nullptr, false},         {form_->tab_uninstall, true, "&Uninstall", false}};
  for (const auto& p : pages) {
    form_->PageFuns->setCurrentWidget(p.page);
    SCOPED_TRACE(form_->PageFuns->tabText(form_->PageFuns->currentIndex()).toStdString());
    EXPECT_EQ(form_->BtnRun->isVisible(), p.run_visible);
    if (p.run_caption) {
      EXPECT_EQ(form_->BtnRun->text(), p.run_caption);
    }
    EXPECT_EQ(form_->ChkHideBaseComponents->isVisible(), p.check_box_visible);
  }
  // Uninstall is the last page visited: the button must be bound to that page's action, not just
  // carry its caption.
  EXPECT_EQ(form_->BtnRun->Action(), form_->Uninstall);
}

TEST_F(MainFormTest, ACancelledOrVanishedFolderChangesNothing) {
  ChooseVendorFolder();
  // Unticking everything leaves a mark. A selection rebuilt by either of the two attempts would
  // bring the count back to 5, so the 0 at the end proves that nothing was rebuilt.
  SetAllStates(0, dxcsNotInstall);

  answerer_.Then([](QWidget* modal) { modal->close(); });
  form_->edit_install_file_dir_right_button->trigger();
  const std::string gone = machine_.dir() / "gone";
  testing::WriteFile(gone + "/.keep", "");
  // The folder is there for the picker to accept and is removed straight after, so the form is
  // handed a path that has gone.
  answerer_.Then(ChooseInFolderDialog(gone, [gone] { std::filesystem::remove_all(gone); }));
  form_->edit_install_file_dir_right_button->trigger();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(form_->EditInstallFileDir->text().toStdString(), machine_.sandbox().vendor_folder);
  EXPECT_EQ(form_->Installer().InstallFileDir(), machine_.sandbox().vendor_folder);
  EXPECT_EQ(form_->Installer().GetInstallComponentCount(IDE(0)), 0);
}

TEST_F(MainFormTest, ANewFolderRebuildsTheSelectionAndAForeignFolderShowsNA) {
  ChooseVendorFolder();
  SetAllStates(0, dxcsNotInstall);
  // Choosing the same folder again still counts as a choice: the count for IDE 0 goes from 0 back
  // to 5.
  ChooseVendorFolder();
  EXPECT_EQ(form_->Installer().GetInstallComponentCount(IDE(0)), 5);

  const std::string foreign = machine_.dir() / "foreign";
  testing::WriteFile(foreign + "/readme.txt", "not a vendor tree");
  ChooseInstallFileDir(*form_, answerer_, foreign);
  EXPECT_EQ(form_->EditVersion->text(), "n/a");
  // The ticks of the vendor folder must go as well; kept, they would offer components that this
  // folder does not have.
  EXPECT_EQ(form_->TreeList().GetSelectedComponentCount(), 0);
}

TEST_F(MainFormTest, HideBaseComponentsRebuildsTheTreeOnceAFolderIsChosen) {
  // The first click comes before any folder is chosen and must build no tree; the second puts the
  // box back to unticked for the part that follows.
  form_->ChkHideBaseComponents->click();
  EXPECT_EQ(form_->TreeList().TreeList()->columnCount(), 0);
  form_->ChkHideBaseComponents->click();

  ChooseVendorFolder();
  EXPECT_EQ(form_->TreeList().ComponentsNode()->text(0), "Components (5)");
  form_->ChkHideBaseComponents->click();
  EXPECT_EQ(form_->TreeList().ComponentsNode()->text(0), "Components (1)");
  // Four of the five components are base libraries, so one row is left. It is ticked in each IDE
  // and counts once for each: 1 x 3 = 3.
  EXPECT_EQ(form_->TreeList().GetSelectedComponentCount(), IDEs().Count());
  form_->ChkHideBaseComponents->click();
  EXPECT_EQ(form_->TreeList().ComponentsNode()->text(0), "Components (5)");
}

TEST_F(MainFormTest, InstallPassesTheIDEsWithComponentsToInstallInDetectionOrder) {
  ASSERT_EQ(IDEs().Count(), 3);
  ChooseVendorFolder();
  // IDE 0: only its (hidden) base libraries; IDE 1: nothing; IDE 2: everything.
  form_->Installer().GetComponents(IDE(0))->back()->SetState(dxcsNotInstall);
  SetAllStates(1, dxcsNotInstall);
  form_->ChkHideBaseComponents->click();
  RunRecorder recorder(form_->Installer());
  bool main_hidden_during_run = false;
  // Each step overwrites the flag, so in the end it tells what held at the last step.
  recorder.on_step = [&](const std::string&) { main_hidden_during_run = !form_->isVisible(); };
  // The button stops a run while it goes on and closes the window once it has ended; here it is
  // the user's Close on a finished run.
  answerer_.Then([](QWidget* modal) { qobject_cast<TDxProgressForm*>(modal)->BtnAction->click(); });

  form_->BtnRun->click();

  // IDE 0 takes part although its one visible component is unticked: its hidden base libraries are
  // still to be installed. IDE 1 has nothing to install and is left out. The next test shows that
  // hidden libraries alone start no run.
  EXPECT_EQ(recorder.ides, (TDxIDEArray{IDE(0), IDE(2)}));
  EXPECT_TRUE(main_hidden_during_run);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->ProgressForm().isVisible());
  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_EQ(LogLines(*form_->ProgressForm().ProgressLogs).back(), "Finished!");
}

TEST_F(MainFormTest, InstallWithoutATickedVisibleComponentDoesNothing) {
  form_->BtnRun->click();  // no folder yet
  ChooseVendorFolder();
  // The other IDEs lose everything and IDE 0 loses its last component, the one that stays in view
  // when base components are hidden. That leaves something marked for install but nothing the user
  // can see ticked.
  for (int i = 1; i < IDEs().Count(); ++i) SetAllStates(i, dxcsNotInstall);
  form_->Installer().GetComponents(IDE(0))->back()->SetState(dxcsNotInstall);
  form_->ChkHideBaseComponents->click();  // IDE 0 keeps only hidden base libraries
  RunRecorder recorder(form_->Installer());

  form_->BtnRun->click();

  EXPECT_TRUE(recorder.ides.empty());
  EXPECT_FALSE(form_->ProgressForm().isVisible());
  // No answer was queued, so a message box opened by either click would be counted here.
  EXPECT_EQ(answerer_.Unexpected(), 0);
}

TEST_F(MainFormTest, UninstallTakesTheTickedIDEsInListOrder) {
  form_->PageFuns->setCurrentWidget(form_->tab_uninstall);
  RunRecorder recorder(form_->Installer());
  form_->BtnRun->click();  // nothing ticked
  EXPECT_TRUE(recorder.ides.empty());
  EXPECT_FALSE(form_->ProgressForm().isVisible());

  // Ticked from the bottom up, so that the order 0, 2 checked below can come only from the list
  // and not from the order of ticking.
  form_->IDEListView->topLevelItem(2)->setCheckState(0, Qt::Checked);
  form_->IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  // Two modal windows follow each other: the confirmation, then the progress window, which is
  // closed as a window here and not by its button.
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));
  answerer_.Then([](QWidget* modal) { modal->close(); });
  form_->BtnRun->click();

  EXPECT_EQ(recorder.ides, (TDxIDEArray{IDE(0), IDE(2)}));
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(answerer_.Answered(), 2);
}

TEST_F(MainFormTest, UninstallAsksFirstNamingTheTickedIDEs) {
  form_->PageFuns->setCurrentWidget(form_->tab_uninstall);
  form_->IDEListView->topLevelItem(2)->setCheckState(0, Qt::Checked);
  form_->IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  RunRecorder recorder(form_->Installer());
  MessageSeen seen;
  answerer_.Then(PressInMessageBox(QMessageBox::Cancel, &seen));
  form_->BtnRun->click();

  EXPECT_TRUE(recorder.ides.empty());
  EXPECT_FALSE(form_->ProgressForm().isVisible());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_EQ(seen.title, "Confirmation");
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  // The names stand in list order, one to a line, although IDE 2 was ticked first.
  EXPECT_EQ(seen.text.toStdString(), "Uninstall DevExpress Components from the following IDEs?\n\n" +
                                         IDE(0)->Name() + "\n" + IDE(2)->Name());
}

TEST_F(MainFormTest, AccessKeysReachThePagesTheDirectoryAndTheCheckBox) {
  // Qt lets a shortcut work only in the active window, so without this wait the keys could be
  // lost.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // In this order: the first two are on the Install page.
  const struct {
    Qt::Key key;
    const char* reaches;
    std::function<bool()> reached;
  } cases[] = {
      {Qt::Key_D, "the directory edit", [this] { return form_->EditInstallFileDir->hasFocus(); }},
      {Qt::Key_H, "Hide Base Components", [this] { return form_->ChkHideBaseComponents->isChecked(); }},
      {Qt::Key_S, "the Uninstall page",
       [this] { return form_->PageFuns->currentWidget() == form_->tab_uninstall; }},
      {Qt::Key_T, "the Tools page", [this] { return form_->PageFuns->currentWidget() == form_->tab_tools; }},
      {Qt::Key_A, "the About page", [this] { return form_->PageFuns->currentWidget() == form_->tab_about; }},
      {Qt::Key_N, "the Install page",
       [this] { return form_->PageFuns->currentWidget() == form_->tab_install; }},
  };
  for (const auto& c : cases) {
    // The key goes to the widget that has the focus, as a real one does, or to the window when
    // none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form_.get(), c.key,
                    Qt::AltModifier);
    // Waits up to a second while events are handled, since a key's effect may come with a later
    // event. Each case starts from the page that the one before it reached.
    EXPECT_TRUE(QTest::qWaitFor(c.reached, 1000))
        << "Alt+" << QKeySequence(c.key).toString().toStdString() << " reaches " << c.reaches;
  }
  EXPECT_EQ(answerer_.Unexpected(), 0);
}

TEST_F(MainFormTest, ARunningIDEStopsTheRunBeforeItStarts) {
  // A process whose executable is the IDE's own.
  const std::string ide_exe = IDE(1)->IdeExeFileName();
  // A helper that just keeps running is copied over the IDE's executable, because a running IDE is
  // told by the path of its process, the path that the message then names.
  std::filesystem::copy_file(testing::HelperProgram("child_sleep"), ide_exe,
                             std::filesystem::copy_options::overwrite_existing);
  QProcess ide;
  ide.start(QString::fromStdString(ide_exe), {"30"});
  ASSERT_TRUE(ide.waitForStarted());
  form_->PageFuns->setCurrentWidget(form_->tab_uninstall);
  // IDE 0 is ticked while IDE 1 is the one running: a running IDE stops the run even when the run
  // would not touch it.
  form_->IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  RunRecorder recorder(form_->Installer());
  MessageSeen seen;
  bool main_visible_with_message = false;
  // Wraps the ready-made answer to note, while the message still stands, whether the main window
  // is shown behind it. PressInMessageBox only builds an answer; the second pair of brackets
  // carries it out.
  answerer_.Then([&](QWidget* modal) {
    main_visible_with_message = form_->isVisible();
    PressInMessageBox(QMessageBox::Ok, &seen)(modal);
  });

  form_->BtnRun->click();
  // Ended and waited for before the machine's folder is cleared away, as Windows does not delete
  // the executable of a running process.
  ide.kill();
  ide.waitForFinished();

  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.text.toStdString(),
            "Please close all running IDEs.\n" + IDE(1)->Name() + " is running: " + ide_exe);
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_TRUE(main_visible_with_message);
  EXPECT_TRUE(recorder.ides.empty());
  EXPECT_FALSE(form_->ProgressForm().isVisible());
}

TEST_F(MainFormTest, AStoppedRunBringsTheMainWindowBackWithoutAMessage) {
  ChooseVendorFolder();
  RunRecorder recorder(form_->Installer());
  recorder.on_step = [&](const std::string& Task) {
    // Copying can be reported more than once. The caption check keeps a later step from pressing
    // the button after it has ceased to offer Stop.
    if (Task == "Copying" && form_->ProgressForm().BtnAction->text() == "&Stop") {
      form_->ProgressForm().BtnAction->click();
    }
  };
  answerer_.Then([](QWidget* modal) { qobject_cast<TDxProgressForm*>(modal)->BtnAction->click(); });

  form_->BtnRun->click();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_TRUE(form_->isVisible());
  const QStringList log = LogLines(*form_->ProgressForm().ProgressLogs);
  EXPECT_TRUE(log.contains("Stopped."));
  // A stopped run ends its log like a full one; only the line "Stopped." tells them apart.
  EXPECT_EQ(log.back(), "Finished!");
  // All three IDEs had components to install, so a single entry shows that the run stopped within
  // the first.
  EXPECT_EQ(recorder.ides.size(), 1u);
}

TEST_F(MainFormTest, AnUnexpectedErrorIsReportedAndTheMainWindowComesBack) {
  ChooseVendorFolder();
  RunRecorder recorder(form_->Installer());
  // The registry file turns into a folder: the next registration cannot be written.
  const std::string registry_file = machine_.sandbox().registry_file;
  recorder.on_step = [&](const std::string& Task) {
    // The second condition makes the swap happen once: after it the path is a folder, and later
    // steps leave it alone.
    if (Task == "Install Package" && std::filesystem::is_regular_file(registry_file)) {
      std::filesystem::remove(registry_file);
      std::filesystem::create_directory(registry_file);
    }
  };
  MessageSeen seen;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok, &seen));

  form_->BtnRun->click();

  EXPECT_EQ(seen.title, "Quaystone");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_TRUE(seen.text.contains(QString::fromStdString(registry_file))) << seen.text.toStdString();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->ProgressForm().BtnAction->text(), "&Close");
  // A run cut off by an error must not read like one that ended, unlike a stopped run, whose log
  // does close with this line.
  EXPECT_NE(LogLines(*form_->ProgressForm().ProgressLogs).back(), "Finished!");
  EXPECT_EQ(form_->Installer().State(), dxisNormal);
}

TEST_F(MainFormTest, ARunWhileAnotherHoldsTheMachineShowsWhoHoldsItAndChangesNothing) {
  ChooseVendorFolder();
  const std::string registry_before = testing::ReadFile(machine_.sandbox().registry_file);
  // The test holds the run lock itself and writes its own process id into it, which is the number
  // the message must show. The result is null when the lock cannot be had, hence the ASSERT. The
  // lock lasts as long as other_run, which therefore has to stay in scope past the click.
  const std::unique_ptr<FileLock> other_run =
      TryLockFileExclusively(machine_.registry().RunLockFile(), std::to_string(CurrentProcessId()) + "\n");
  ASSERT_TRUE(other_run);
  MessageSeen seen;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok, &seen));

  form_->BtnRun->click();

  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_TRUE(
      seen.text.contains(QString::fromStdString("(process " + std::to_string(CurrentProcessId()) + ")")))
      << seen.text.toStdString();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->Installer().State(), dxisNormal);
  // The whole text is compared, so even a registry file rewritten with one changed value would
  // show.
  EXPECT_EQ(testing::ReadFile(machine_.sandbox().registry_file), registry_before);
}

// An install into the first IDE through the window; its line on the Uninstall
// page then says where from.
class RestoreFromTheWindowTest : public MainFormTest {
 protected:
  void InstallIntoTheFirstIDE() {
    ChooseVendorFolder();
    // Only IDE 0 keeps its ticks, so the run changes one IDE and leaves one journal.
    SetAllStates(1, dxcsNotInstall);
    SetAllStates(2, dxcsNotInstall);
    answerer_.Then([](QWidget* modal) { qobject_cast<TDxProgressForm*>(modal)->BtnAction->click(); });
    form_->BtnRun->click();
    ASSERT_TRUE(answerer_.AllAnswered());
    ASSERT_TRUE(InstalledText(0).startsWith("Installed from")) << InstalledText(0).toStdString();
  }
  // Column 1 of the IDE list holds the state of the install: "Installed from" and the folder after
  // a run, "Not installed" after its restore.
  QString InstalledText(int ide) const { return form_->IDEListView->topLevelItem(ide)->text(1); }
  QTreeWidget& Runs() const { return *form_->run_history->run_list; }
};

TEST_F(RestoreFromTheWindowTest, ARestoreOnTheToolsPageShowsAtOnceInTheIDEListAndTheHistory) {
  InstallIntoTheFirstIDE();
  form_->PageFuns->setCurrentWidget(form_->tab_tools);
  // The run just made is in the history, ready to be restored.
  ASSERT_EQ(Runs().topLevelItemCount(), 1);
  EXPECT_EQ(Runs().topLevelItem(0)->text(1), "install");
  // The row is made current first, as the button restores the run selected in the list.
  Runs().setCurrentItem(Runs().topLevelItem(0));
  // Two message boxes in turn: Yes to the question whether to restore, OK to the one that follows.
  answerer_.Then(PressInMessageBox(QMessageBox::Yes));
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));

  form_->run_history->btn_restore->click();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  // Still on the Tools page: nothing else read the machine again.
  EXPECT_EQ(form_->PageFuns->currentWidget(), form_->tab_tools);
  EXPECT_EQ(InstalledText(0), "Not installed");
  EXPECT_TRUE(Runs().topLevelItem(0)->text(4).startsWith("restored"))
      << Runs().topLevelItem(0)->text(4).toStdString();
}

TEST_F(RestoreFromTheWindowTest, ARestoreOfferedAtTheStartShowsInTheIDEListAndTheHistory) {
  InstallIntoTheFirstIDE();
  // The run as a killed one leaves it: its journal not closed.
  std::vector<RunJournal> journals = ReadRunJournals(machine_.registry());
  ASSERT_EQ(journals.size(), 1u);
  journals[0].outcome.clear();
  WriteRunJournal(machine_.registry(), journals[0]);
  // The journal was changed behind the window's back, so the window has to read the machine again
  // before the history shows it.
  form_->ShowMachineState();
  // Column 3 tells how a run ended, and a journal with an empty outcome reads as one that did not
  // end. Column 4, checked below, tells whether the run was restored.
  ASSERT_EQ(Runs().topLevelItem(0)->text(3), "did not end (killed?)");
  answerer_.Then(PressInMessageBox(QMessageBox::Yes));
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));

  // Called directly, as the program's start would; no row is selected, since the offer finds the
  // unfinished run by itself.
  form_->OfferRestoreAtStart();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(InstalledText(0), "Not installed");
  EXPECT_TRUE(Runs().topLevelItem(0)->text(4).startsWith("restored"))
      << Runs().topLevelItem(0)->text(4).toStdString();
}

// The Tools page on the built-in catalogue: no custom profile at start.
class ToolsPageTest : public MainFormTest {
 protected:
  ToolsPageTest() : MainFormTest(false) {}
};

TEST_F(ToolsPageTest, ExportAndDeleteToggleTheButtonAndTheLink) {
  const std::string custom = TDxProfile::GetCustomProfileFileName();
  form_->PageFuns->setCurrentWidget(form_->tab_tools);
  EXPECT_EQ(form_->LblCurrentProfile->text(), "Current Profile: <Built-in>");
  EXPECT_EQ(form_->BtnProfile->text(), "Export Built-in Profile");
  EXPECT_FALSE(form_->LblCustomProfile->isVisible());

  form_->BtnProfile->click();
  const std::string built_in = machine_.dir() / "built-in.ini";
  // A second export straight from the resource gives the text that the button's file must equal.
  ExportResourceToFile(built_in, "Profile", "ini");
  ASSERT_TRUE(std::filesystem::exists(custom));
  EXPECT_EQ(testing::ReadFile(custom), testing::ReadFile(built_in));
  EXPECT_EQ(form_->BtnProfile->text(), "Delete Custom Profile");
  EXPECT_TRUE(form_->LblCustomProfile->isVisible());
  const QString path = QString::fromStdString(custom);
  EXPECT_EQ(form_->LblCustomProfile->text(), "Custom Profile: <a href=\"" + path + "\">" + path + "</a>");
  // The label names the profile in use, which an export does not change; only the button and the
  // link follow the new file.
  EXPECT_EQ(form_->LblCurrentProfile->text(), "Current Profile: <Built-in>");

  // The link opens the file itself.
  std::vector<std::string> opened;
  OverrideShellOpen([&](const std::string& target) { opened.push_back(target); });
  emit form_->LblCustomProfile->linkActivated(path);
  // Put back before the checks, because the override holds a reference to the local list.
  OverrideShellOpen(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{custom});

  form_->BtnProfile->click();
  EXPECT_FALSE(std::filesystem::exists(custom));
  EXPECT_EQ(form_->BtnProfile->text(), "Export Built-in Profile");
  EXPECT_FALSE(form_->LblCustomProfile->isVisible());
  EXPECT_EQ(form_->LblCurrentProfile->text(), "Current Profile: <Built-in>");
}

TEST_F(ToolsPageTest, TheJobsBoxShowsItsLongestValueWholeInEveryStyleAndSize) {
  form_->PageFuns->setCurrentWidget(form_->tab_tools);
  TextSizedSpinBox* box = form_->compile_jobs_edit;
  // The value 0 is shown as the word "Automatic", the longest text the box has, so the loop
  // measures the tightest case.
  ASSERT_EQ(box->value(), 0);
  ASSERT_EQ(box->text(), "Automatic");
  QStyle* const style_before = box->style();
  const QFont font_before = box->font();
  for (const QString& style_name : QStyleFactory::keys()) {
    // setStyle() does not take ownership, so the style lives for this pass of the loop only and
    // the box must let go of it before the end.
    std::unique_ptr<QStyle> style(QStyleFactory::create(style_name));
    for (const int point_size : {8, 9, 12, 16}) {
      SCOPED_TRACE(style_name.toStdString() + " at " + std::to_string(point_size) + " pt");
      box->setStyle(style.get());
      // Each font starts from the one saved before the loop, so only the point size changes from
      // pass to pass.
      QFont font = font_before;
      font.setPointSize(point_size);
      box->setFont(font);
      // Applies the new sizes at once instead of at a later event. The page's layout goes first,
      // as it sets the room that the inner one shares out.
      form_->tab_tools->layout()->activate();
      box->parentWidget()->layout()->activate();
      // The text's room is the inner edit's width less its margins on either side.
      const QLineEdit* edit = box->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      const QMargins margins = edit->textMargins() + edit->contentsMargins();
      // Beyond the margins, 2 pixels come off on either side: an edit 80 wide without margins
      // leaves 80 - 4 = 76 for the text.
      const int room = edit->width() - margins.left() - margins.right() - 2 * 2;
      EXPECT_GE(room, edit->fontMetrics().horizontalAdvance("Automatic")) << "edit width " << edit->width();
    }
    box->setStyle(style_before);  // before the style goes
  }
  box->setFont(font_before);
}

TEST_F(ToolsPageTest, ACustomProfileThatCannotBeDeletedIsAnErrorNamingIt) {
  const std::string custom = TDxProfile::GetCustomProfileFileName();
  form_->PageFuns->setCurrentWidget(form_->tab_tools);
  form_->BtnProfile->click();  // exports the built-in profile
  ASSERT_TRUE(std::filesystem::is_regular_file(custom));
  const testing::UndeletableFile undeletable(custom);
  if (!undeletable.made()) GTEST_SKIP() << "this file system cannot keep a file from being deleted";
  MessageSeen seen;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok, &seen));

  form_->BtnProfile->click();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  // Only the start is compared; the reason after the colon is left open.
  EXPECT_TRUE(
      seen.text.startsWith(QString::fromStdString("Cannot delete the custom profile " + custom + ": ")))
      << seen.text.toStdString();
  EXPECT_TRUE(std::filesystem::is_regular_file(custom));
  // The file is still there, so the button and the link must go on saying so: they follow the file
  // and not the click.
  EXPECT_EQ(form_->BtnProfile->text(), "Delete Custom Profile");
  EXPECT_TRUE(form_->LblCustomProfile->isVisible());
}

TEST_F(ToolsPageTest, SearchNewPackagesListsUnknownPackageSourcesAndIsSilentOtherwise) {
  ChooseVendorFolder();
  form_->PageFuns->setCurrentWidget(form_->tab_tools);
  // First with no unknown package about: nothing is queued, so a message box would count as
  // unexpected.
  form_->btn_search_new_packages->click();
  EXPECT_EQ(answerer_.Unexpected(), 0);

  // Built with PathDelim because the message is compared with this path character by character.
  const std::string extra = machine_.sandbox().vendor_folder + PathDelim + "ExpressNew" + PathDelim +
                            "Packages" + PathDelim + "dxNewRS25.dpk";
  testing::WriteFile(extra, "package dxNewRS25;\r\nend.\r\n");
  MessageSeen seen;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok, &seen));
  form_->btn_search_new_packages->click();
  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.text.toStdString(), extra + "\n");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ToolsPageTest, AboutLinksOpenTheirAddresses) {
  std::vector<std::string> opened;
  OverrideShellOpen([&](const std::string& target) { opened.push_back(target); });
  for (QLabel* link : {form_->LinkDownApp, form_->LinkDownDoc, form_->LinkEmail}) {
    const QString text = link->text();
    // Takes the target out of the link's own text, between its first and second quotation marks.
    // With the marks at 8 and 12 this is mid(9, 3), the three characters between them.
    const QString target =
        text.mid(text.indexOf('"') + 1, text.indexOf('"', text.indexOf('"') + 1) - text.indexOf('"') - 1);
    emit link->linkActivated(target);
  }
  OverrideShellOpen(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://quaystone.example.org/download",
                                              "https://quaystone.example.org/library-documentation",
                                              "mailto:feedback@quaystone.example.org"}));
}

}  // namespace
}  // namespace quaystone
