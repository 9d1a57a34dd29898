/*
 * Checks what the progress window shows: its title, log, bar, status, summary and taskbar state.
 * The title tests call the form directly, while the run tests press the main form's run button and
 * let real runs in the sandbox feed it. A run blocks in that click, so a test queues its answers
 * and sets its line hooks beforehand, and the answers and hooks record what they see into
 * variables. The checks on those records follow once the click has returned. The log can still be
 * read then, but whether a part of the window was visible has to be noted while it is open.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "catalogue/dx_profile.h"
#include "main_form_driver.h"
#include "platform/run_journal.h"
#include "platform/taskbar_progress.h"
#include "support/scoped_variable.h"
#include "ui/dx_action_button.h"
#include "ui/dx_elided_label.h"
#include "ui/dx_progress_form.h"
#include "ui_sandbox.h"

namespace quaystone {
namespace {

using testing::ChooseInstallFileDir;
using testing::LogLines;
using testing::MessageSeen;
using testing::ModalAnswerer;
using testing::PressInMessageBox;
using testing::ScopedVariable;
using testing::UiSandbox;

// One log line of exactly 100 dashes. Tests compare whole lines with it and also search for it to
// find where a step begins.
const QString kSeparator(100, '-');

// Replaces the list of IDEs with a single default entry, which is enough because the title tests
// use only installation 0.
SandboxOptions OneIDE() {
  SandboxOptions options;
  options.ides = {SandboxIde{}};
  return options;
}

// Names the one package whose compile is to fail and leaves the list of IDEs at its default.
SandboxOptions FlowChartFailsIn102() {
  SandboxOptions options;
  options.failing_packages = {"dxFlowChartRS25"};
  return options;
}

// The title and the separators, outside a run: the installer stays normal.
class ProgressTitleTest : public ::testing::Test {
 protected:
  // The form is given a pointer to installer_, and the installer is built on the registry of
  // machine_. The members are declared in that order so that each is destroyed before the one it
  // relies on.
  ProgressTitleTest() : machine_(OneIDE()), installer_(machine_.registry()) {
    component_.SetComponentName("ExpressCore Library");
    form_.SetInstaller(&installer_);
  }
  TJclBorRADToolInstallation* IDE() { return installer_.IDEs().Installations(0); }

  UiSandbox machine_;
  TDxInstaller installer_;
  TDxComponentProfile component_;
  TDxProgressForm form_;
};

TEST_F(ProgressTitleTest, TitleNamesIDEComponentTaskAndTarget) {
  const std::string ide = IDE()->Name();
  // A null component or an empty task or target drops out together with its " > ". With no
  // component and no task, "Target" gives just the IDE's name, " > " and "Target".
  const struct {
    const TDxComponentProfile* component;
    const char* task;
    const char* target;
    std::string title;
  } cases[] = {
      {&component_, "Copying", "Sources Files", ide + " > ExpressCore Library > Copying > Sources Files"},
      {&component_, "Install Package", "Win64 > C:/x.dpk",
       ide + " > ExpressCore Library > Install Package > Win64 > C:/x.dpk"},
      {nullptr, "Deleting", "Installation Files", ide + " > Deleting > Installation Files"},
      {nullptr, "", "Target", ide + " > Target"},
      {&component_, "Task", "", ide + " > ExpressCore Library > Task"},
  };
  for (const auto& c : cases) {
    form_.UpdateProgress(IDE(), c.component, c.task, c.target);
    EXPECT_EQ(form_.ProgressTitle->text().toStdString(), c.title);
  }
  // The title belongs to the label only; it must not turn up as a line of the log.
  EXPECT_FALSE(LogLines(*form_.ProgressLogs).contains(QString::fromStdString(cases[0].title)));
}

TEST_F(ProgressTitleTest, ASeparatorMarksEachChangeOfTarget) {
  // The changes are to the first "A", to "B", to the empty target and back to "B", which makes
  // four separators. The repeated "A" and the repeated empty target add none, and an empty target
  // counts as a change like any other.
  for (const char* target : {"A", "A", "B", "", "", "B"})
    form_.UpdateProgress(IDE(), nullptr, "Task", target);
  EXPECT_EQ(LogLines(*form_.ProgressLogs), QStringList(4, kSeparator));
  // A new run clears the log but remembers the last target.
  form_.Initial();
  // "B" was the last target before Initial(), so it adds no separator to the cleared log; the "C"
  // that follows adds one.
  form_.UpdateProgress(IDE(), nullptr, "Task", "B");
  EXPECT_TRUE(form_.ProgressLogs->toPlainText().isEmpty());
  form_.UpdateProgress(IDE(), nullptr, "Task", "C");
  EXPECT_EQ(LogLines(*form_.ProgressLogs), QStringList{kSeparator});
}

TEST_F(ProgressTitleTest, WithoutInstallerEventsAreIgnored) {
  // SetInstaller is not called on this form, unlike form_ in the fixture. Both kinds of event must
  // then leave it blank and hidden.
  TDxProgressForm lone;
  lone.UpdateProgress(IDE(), &component_, "Copying", "Sources Files");
  lone.UpdateProgressState("Error.");
  EXPECT_TRUE(lone.ProgressTitle->text().isEmpty());
  EXPECT_TRUE(lone.ProgressLogs->toPlainText().isEmpty());
  EXPECT_FALSE(lone.isVisible());
}

TEST_F(ProgressTitleTest, ALongTitleIsShortenedInTheMiddle) {
  form_.resize(300, 200);
  form_.show();
  // The 300 filler characters cannot fit in a window 300 pixels wide, so the label has to cut. The
  // IDE's name at the front and the file name at the end are the parts that must survive.
  const std::string target = "Win32 > /very/long/path/" + std::string(300, 'x') + "/dxCoreRS25.dpk";
  form_.UpdateProgress(IDE(), &component_, "Install Package", target);
  // text() keeps the full title while DisplayedText() gives the shortened one, so comparing their
  // lengths shows that a cut took place. U+2026 is the ellipsis character that marks it.
  const QString shown = form_.ProgressTitle->DisplayedText();
  EXPECT_LT(shown.size(), form_.ProgressTitle->text().size());
  EXPECT_TRUE(shown.startsWith(QString::fromStdString(IDE()->Name()))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("dxCoreRS25.dpk")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

// Runs through the main window on three IDEs, the flow chart's run-time
// package failing to compile in RAD Studio 10.2.
class ProgressRunTest : public ::testing::Test {
 protected:
  ProgressRunTest() : machine_(FlowChartFailsIn102()), form_(machine_.registry()) {
    form_.show();
    ChooseInstallFileDir(form_, answerer_, machine_.sandbox().vendor_folder);
    // The form's own handler is kept and called from the replacement, otherwise the window would
    // get no lines. For each line on_line_ runs before the form has it and after_line_ once the
    // form has dealt with it. Both are looked up at every line, so a test may set or change them
    // after construction.
    TDxUpdateProgressStateEvent forward = form_.Installer().OnUpdateProgressState();
    form_.Installer().SetOnUpdateProgressState([this, forward](const std::string& text) {
      if (on_line_) on_line_(text);
      forward(text);
      if (after_line_) after_line_(text);
    });
  }
  TDxProgressForm& Progress() { return form_.ProgressForm(); }
  QStringList Log() { return LogLines(*Progress().ProgressLogs); }
  // The final display: checks what it shows, then closes it with the close box.
  ModalAnswerer::Answer CloseFinalDisplay() {
    // The results go into members because the answer runs inside the click on BtnRun and the test
    // reads them after it. The main form has to be hidden while this display is up.
    return [this](QWidget* modal) {
      final_display_seen_ = modal == &Progress() && Progress().BtnAction->text() == "&Close" &&
                            Progress().ProgressTitle->text() == "Finished!" && !form_.isVisible();
      // Asked before the close, since a child of a closed window is no longer visible. A hidden
      // verdict is stored as an empty string, so it cannot be taken for one that was shown.
      final_verdict_ =
          Progress().summary_verdict->isVisible() ? Progress().summary_verdict->text() : QString();
      final_summary_ = Progress().summary_text->toPlainText();
      modal->close();
    };
  }

  UiSandbox machine_;
  ModalAnswerer answerer_;
  TMainForm form_;
  std::function<void(const std::string&)> on_line_;
  std::function<void(const std::string&)> after_line_;
  bool final_display_seen_ = false;
  QString final_verdict_;  // as the final display said it
  QString final_summary_;
};

TEST_F(ProgressRunTest, AnErrorAnsweredWithOKLetsTheRunGoOn) {
  MessageSeen first;
  // Answers are used in the order the windows open: first the question about the failed package,
  // then the final display.
  answerer_.Then(PressInMessageBox(QMessageBox::Ok, &first));
  answerer_.Then(CloseFinalDisplay());
  QStringList buttons_after_error;
  // Notes the button's caption each time the form has handled an "Error." line. A single "&Stop"
  // in the list means one error, with the run still able to be stopped after it.
  after_line_ = [&](const std::string& text) {
    if (text == "Error.") buttons_after_error << Progress().BtnAction->text();
  };
  bool close_refused = false;
  // Tries to close the window from inside a compile's line, with the run under way. If the window
  // is still visible after close(), the request was refused and no further attempt is made.
  on_line_ = [&](const std::string& text) {
    if (text.starts_with("Compiling package") && !close_refused) {
      Progress().close();
      close_refused = Progress().isVisible();
    }
  };

  form_.BtnRun->click();

  EXPECT_TRUE(close_refused);
  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_TRUE(final_display_seen_);
  EXPECT_EQ(first.title, "Confirmation");
  EXPECT_EQ(first.icon, QMessageBox::Question);
  EXPECT_EQ(first.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  // Exactly the lines of the failed step: from the compile line to "Error.".
  const QStringList log = Log();
  const qsizetype error_at = log.indexOf("Error.");
  // indexOf gives -1 when there is no such line, so this ends the test before the positions worked
  // out from it are used.
  ASSERT_GT(error_at, 0);
  // Searches backwards from the error for the separator that opened the step; the step starts on
  // the line after it. With the separator at 10 and the error at 14, step_at is 11 and the step is
  // the 4 lines from 11 to 14.
  const qsizetype step_at = log.lastIndexOf(kSeparator, error_at) + 1;
  EXPECT_TRUE(log[step_at].startsWith("Compiling package")) << log[step_at].toStdString();
  EXPECT_TRUE(log[step_at].contains("dxFlowChartRS25.dpk"));
  const QStringList step = log.mid(step_at, error_at - step_at + 1);
  EXPECT_EQ(first.text, step.join('\n') + "\n\nAn error has occurred, do you want to continue?");
  // The design package that needs it is not compiled; the run goes on to the end.
  EXPECT_TRUE(log.contains("Not compiled: the required package dxFlowChartRS25 was not compiled for Win32"));
  EXPECT_EQ(buttons_after_error, QStringList({"&Stop"}));
  EXPECT_EQ(log.count("Error."), 1);
  EXPECT_FALSE(log.contains("Stopped."));
  EXPECT_EQ(log.back(), "Finished!");
  // Advice on undoing the run goes with a stopped run, as the Cancel test checks; this one went on
  // to its end.
  EXPECT_FALSE(final_summary_.contains("To put back")) << final_summary_.toStdString();
  EXPECT_FALSE(Progress().isVisible());
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(ProgressRunTest, AnErrorAnsweredWithCancelStopsTheRun) {
  answerer_.Then(PressInMessageBox(QMessageBox::Cancel));
  answerer_.Then(CloseFinalDisplay());

  form_.BtnRun->click();

  EXPECT_TRUE(answerer_.AllAnswered());
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_TRUE(final_display_seen_);
  const QStringList log = Log();
  const qsizetype error_at = log.indexOf("Error.");
  ASSERT_GT(error_at, 0);
  // Takes the log from the error to its end, so the comparison also shows that no other package
  // was started after the answer.
  EXPECT_EQ(log.mid(error_at), QStringList({"Error.", "Stopped.", "Finished!"}));
  EXPECT_EQ(final_verdict_, "Stopped; 1 package failed");
  // It ends with the way to undo the run, on the Tools page.
  const std::vector<RunJournal> journals = ReadRunJournals(machine_.registry());
  // back() needs at least one journal. The last one read is taken as this run's, and its id must
  // appear in the closing sentence of the summary.
  ASSERT_FALSE(journals.empty());
  EXPECT_TRUE(final_summary_.endsWith(QString::fromStdString(
      "To put back the settings that this run changed: on the Tools page, select the run " +
      journals.back().id + " under Run History and press Restore...")))
      << final_summary_.toStdString();
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(ProgressRunTest, StopDuringACompileTakesEffectAtTheNextPackage) {
  form_.compile_jobs_edit->setValue(1);  // the stop points of the sequential run
  // The user presses Stop while a compile writes its output: the click waits
  // in the event queue, and the installer's next stop check lets it through.
  bool pressed = false;
  // Lets only the first compile line post a click, as later lines would otherwise post more.
  on_line_ = [&](const std::string& text) {
    if (!pressed && text.starts_with("Compiling package")) {
      pressed = true;
      // A zero timer fires only when events are next processed, so the click does not happen
      // inside this handler. Passing the button as the context drops the click if the button is
      // gone by then.
      QTimer::singleShot(0, Progress().BtnAction,
                         [this] { QTest::mouseClick(Progress().BtnAction, Qt::LeftButton); });
    }
  };
  answerer_.Then(CloseFinalDisplay());

  form_.BtnRun->click();

  EXPECT_TRUE(final_display_seen_);
  const QStringList log = Log();
  const qsizetype stopped_at = log.indexOf("Stopped.");
  ASSERT_GT(stopped_at, 0);
  // The compile that was running when Stop was pressed finished first.
  const qsizetype compile_at = log.indexOf(QRegularExpression("^Compiling package"));
  EXPECT_LT(compile_at, stopped_at);
  // Looks only at the lines between the first compile and the stop, so a success logged elsewhere
  // would not count.
  EXPECT_TRUE(log.mid(compile_at, stopped_at - compile_at).contains("Compilation success"));
  EXPECT_EQ(log.back(), "Finished!");
  // The first "Finished!" is also the last line, so it was written once.
  EXPECT_EQ(log.indexOf("Finished!"), log.size() - 1);
  // Nothing after the stop starts another package.
  for (const QString& line : log.mid(stopped_at)) EXPECT_FALSE(line.startsWith("Compiling package"));
  EXPECT_TRUE(form_.isVisible());
}

// Counts the paint and resize events of one widget.
class PaintAndResizeCounter : public QObject {
 public:
  // The filter sees events sent to this widget itself, not those of its children. QObject's
  // destructor takes the filter off again.
  explicit PaintAndResizeCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;
  int resizes = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::Resize) ++resizes;
    // Returning false passes the event on, so the widget still paints and resizes while it is
    // being counted.
    return false;
  }
};

TEST_F(ProgressRunTest, TheWindowAnswersWhileACompileRuns) {
  // Each compile takes seconds; the window repaints, resizes and takes the
  // Stop click in the meantime, and the run stops after that compile.
  const ScopedVariable delay("DCCSIM_DELAY_MS", "1500");
  // With one job at a time, the first "Compilation success" belongs to the compile that was just
  // announced.
  form_.compile_jobs_edit->setValue(1);
  PaintAndResizeCounter counter(&Progress());
  QTimer ticker;
  // A compile held up for about 1500 ms has room for some 75 ticks of 20 ms; the test needs four.
  ticker.setInterval(20);
  bool compiling = false;
  bool compile_ended = false;
  int ticks_while_compiling = 0;
  bool stop_clicked_while_compiling = false;
  QString status_after_click;
  int paints_at_start = 0;
  int paints_while_compiling = 0;
  int resizes_while_compiling = 0;
  QSize resized_to;
  // The ticks are evidence in themselves: they arrive only if events are processed while the
  // compile runs. The resize comes on the second tick and the click on the fourth, which leaves
  // time between them for the resize and repaint to be delivered.
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (!compiling || compile_ended) return;
    ++ticks_while_compiling;
    if (ticks_while_compiling == 2) {
      resized_to = Progress().size() + QSize(40, 30);
      Progress().resize(resized_to);
      Progress().ProgressLogs->appendPlainText("");  // something new to paint
    }
    if (ticks_while_compiling == 4) {
      QTest::mouseClick(Progress().BtnAction, Qt::LeftButton);
      // Read after the click, so it is false if the compile came to its end while the click was
      // being handled.
      stop_clicked_while_compiling = !compile_ended;
      // The click shows at once, though the run stops after the compile.
      status_after_click = Progress().progress_status->text();
    }
  });
  int resizes_at_start = 0;
  on_line_ = [&](const std::string& text) {
    // compiling is never set back, so only the first compile is measured. The counter has been
    // running since before the run, hence the starting values: 12 paints at the start and 15 at
    // the end would mean 3 during the compile.
    if (!compiling && text.starts_with("Compiling package")) {
      compiling = true;
      paints_at_start = counter.paints;
      resizes_at_start = counter.resizes;
      ticker.start();
    }
    // This hook runs before the form gets the line, so the painting that the success line causes
    // is not counted.
    if (compiling && !compile_ended && text == "Compilation success") {
      compile_ended = true;
      paints_while_compiling = counter.paints - paints_at_start;
      resizes_while_compiling = counter.resizes - resizes_at_start;
    }
  };
  answerer_.Then(CloseFinalDisplay());

  form_.BtnRun->click();

  EXPECT_TRUE(final_display_seen_);
  EXPECT_GE(ticks_while_compiling, 4);
  EXPECT_TRUE(stop_clicked_while_compiling);
  EXPECT_TRUE(status_after_click.contains("stopping after the compiles under way"))
      << status_after_click.toStdString();
  EXPECT_GT(resizes_while_compiling, 0);
  EXPECT_GT(paints_while_compiling, 0);
  // The size set on the second tick must still hold after the run, so nothing later put the old
  // one back.
  EXPECT_EQ(Progress().size(), resized_to);
  // The click was taken: the run stopped at the stop check after that compile.
  const QStringList log = Log();
  // A single compile line means that no second package was begun after the click.
  EXPECT_EQ(log.filter(QRegularExpression("^Compiling package")).size(), 1);
  const qsizetype success_at = log.indexOf("Compilation success");
  const qsizetype stopped_at = log.indexOf("Stopped.");
  ASSERT_GT(success_at, 0);
  EXPECT_GT(stopped_at, success_at);
  EXPECT_EQ(log.back(), "Finished!");
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(ProgressRunTest, ASecondRunStartsWithAnEmptyLog) {
  form_.PageFuns->setCurrentWidget(form_.tab_uninstall);
  form_.IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));
  answerer_.Then(CloseFinalDisplay());
  form_.BtnRun->click();
  ASSERT_TRUE(final_display_seen_);
  EXPECT_EQ(Log().count("Finished!"), 1);

  QStringList log_at_first_step;
  // Cleared so that the check at the end speaks for the second run and not for the first.
  final_display_seen_ = false;
  bool first = true;
  // Set only now, so the first line it sees is the second run's. That line is not in the log yet,
  // which leaves just the separator of its step; anything more would be left over from the first
  // run.
  on_line_ = [&](const std::string&) {
    if (first) log_at_first_step = Log();
    first = false;
  };
  // The first run used up both of its answers, so the second needs its own pair.
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));
  answerer_.Then(CloseFinalDisplay());
  form_.BtnRun->click();

  EXPECT_TRUE(final_display_seen_);
  EXPECT_EQ(log_at_first_step, QStringList{kSeparator});
  EXPECT_EQ(Log().count("Finished!"), 1);
  EXPECT_EQ(Log().front(), kSeparator);
}

TEST_F(ProgressRunTest, TheErrorQuestionFitsTheScreenCentredOnTheWindowAndItsTextScrolls) {
  // Compiler output as long as a real one: lines far wider than the screen,
  // more lines than it can show.
  const std::string wide_line = "dcc32.exe " + std::string(1200, 'U');
  on_line_ = [&](const std::string& text) {
    if (!text.starts_with("Compiling package") || text.find("dxFlowChartRS25") == std::string::npos) return;
    // Goes straight to the form rather than through the installer's event, so this hook is not
    // entered again. The lines land after the step's separator and ahead of its compile line,
    // which makes them part of the text that the question quotes.
    for (int line = 0; line < 80; ++line) Progress().UpdateProgressState(wide_line);
  };
  // What the question showed, taken before it is answered.
  struct {
    bool asked = false;
    QRect frame;
    QPoint offset;
    bool inside_screen = false;
    int horizontal_range = 0;
    int vertical_range = 0;
    bool question_shown = false;
  } seen;
  answerer_.Then([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.asked = true;
      // The frame geometry includes the title bar and borders, so the whole window has to fit in
      // the screen's available area.
      seen.frame = box->frameGeometry();
      seen.inside_screen = Progress().screen()->availableGeometry().contains(seen.frame);
      seen.offset = seen.frame.center() - Progress().frameGeometry().center();
      // The whole text can be reached: a view that holds the step's lines
      // scrolls both ways, and the question stays in sight below it.
      for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == "An error has occurred, do you want to continue?")
          seen.question_shown = true;
      }
      for (const QPlainTextEdit* view : box->findChildren<QPlainTextEdit*>()) {
        // Accepts only a view whose text is the beginning of the message box's own text, so some
        // other text view in the box cannot pass for it. A scroll bar's maximum above 0 means that
        // the content is larger than the view in that direction.
        if (view->isVisible() && view->toPlainText().contains(QString::fromStdString(wide_line)) &&
            box->text().startsWith(view->toPlainText())) {
          seen.horizontal_range = view->horizontalScrollBar()->maximum();
          seen.vertical_range = view->verticalScrollBar()->maximum();
        }
      }
    }
    // Calls the ready-made answer directly on the same window, so it takes nothing from the queue
    // and the final display still gets the next answer.
    PressInMessageBox(QMessageBox::Ok)(modal);
  });
  answerer_.Then(CloseFinalDisplay());

  form_.BtnRun->click();

  ASSERT_TRUE(seen.asked);
  EXPECT_TRUE(seen.inside_screen) << seen.frame.width() << "x" << seen.frame.height();
  // Allows for rounding of the two centres: the distances across and down are added, so an offset
  // of 1 and -1 gives 2 and passes, while 2 and 1 gives 3 and fails.
  EXPECT_LE(seen.offset.manhattanLength(), 2) << seen.offset.x() << "," << seen.offset.y();
  EXPECT_GT(seen.horizontal_range, 0);
  EXPECT_GT(seen.vertical_range, 0);
  EXPECT_TRUE(seen.question_shown);
  EXPECT_TRUE(final_display_seen_);
}

// What the window shows on its taskbar button, in order.
class TaskbarRecorder {
 public:
  TaskbarRecorder() {
    // The callback holds a pointer to this object. That is why copying is ruled out and why the
    // destructor puts an empty function in its place before shown goes away.
    OverrideTaskbarProgress([this](const TaskbarProgress& progress) { shown.push_back(progress); });
  }
  ~TaskbarRecorder() { OverrideTaskbarProgress({}); }
  TaskbarRecorder(const TaskbarRecorder&) = delete;
  TaskbarRecorder& operator=(const TaskbarRecorder&) = delete;
  std::vector<TaskbarProgress> shown;
};

// The bar counts the compiles, not the uninstall's package steps before them:
// it stands at 0 when the first compile begins and reaches its end by the
// final display, which says how the run went above the log.
TEST_F(ProgressRunTest, TheBarCountsCompilesAndTheFinalDisplaySummarisesAFailedRun) {
  TaskbarRecorder taskbar;
  struct AtFirstCompile {
    // -1 stands for not taken yet, as 0 is a value the bar may really have. The hook tests it to
    // record the first compile only.
    int value = -1, maximum = -1;
    QString status;
    bool summary_hidden = false;
  } at_first_compile;
  on_line_ = [&](const std::string& text) {
    if (at_first_compile.value >= 0 || !text.starts_with("Compiling package")) return;
    at_first_compile = {Progress().progress_bar->value(), Progress().progress_bar->maximum(),
                        Progress().progress_status->text(), !Progress().summary_text->isVisible()};
  };
  struct Final {
    int value = -1, maximum = -1;
    QString verdict, summary;
    bool verdict_above_log = false;
  } final;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));
  answerer_.Then([&](QWidget* modal) {
    // Read while the window is open, because visibility is lost on closing. A smaller y is higher
    // up, so the verdict counts as above the log when the summary text starts before it.
    final = {Progress().progress_bar->value(), Progress().progress_bar->maximum(),
             Progress().summary_verdict->isVisible() ? Progress().summary_verdict->text() : QString(),
             Progress().summary_text->isVisible() ? Progress().summary_text->toPlainText() : QString(),
             Progress().summary_text->y() < Progress().ProgressLogs->y()};
    modal->close();
  });

  form_.BtnRun->click();

  ASSERT_TRUE(answerer_.AllAnswered());
  // Read after the run, yet it must equal the maximum seen at the first compile, so the total may
  // not shift on the way. The failed compile must not keep the bar from reaching that total.
  const int planned = Progress().Progress()->Total();
  EXPECT_GT(planned, 0);
  EXPECT_EQ(at_first_compile.value, 0);
  EXPECT_EQ(at_first_compile.maximum, planned);
  // The match stops at "0:0", so whatever follows it may differ from run to run.
  EXPECT_TRUE(at_first_compile.status.contains(" Win32 · 0:0")) << at_first_compile.status.toStdString();
  EXPECT_TRUE(at_first_compile.summary_hidden);
  EXPECT_EQ(final.value, planned);
  EXPECT_EQ(final.maximum, planned);
  EXPECT_EQ(final.verdict, "1 package failed");
  EXPECT_TRUE(final.verdict_above_log);
  const QStringList summary = final.summary.split('\n');
  EXPECT_TRUE(summary.contains("Failed packages:")) << final.summary.toStdString();
  // Keeps the summary lines that contain this IDE, platform and package. Exactly one must remain,
  // which also makes failed[0] valid for the check on the message that follows the name.
  const QStringList failed = summary.filter("  RAD Studio 10.2 Win32 dxFlowChartRS25: ");
  ASSERT_EQ(failed.size(), 1) << final.summary.toStdString();
  EXPECT_TRUE(failed[0].contains("Fatal:")) << failed[0].toStdString();
  EXPECT_TRUE(summary.contains("Log: below, in this window"));
  // The log's own texts are as ever.
  EXPECT_EQ(Log().back(), "Finished!");
  EXPECT_EQ(Progress().ProgressTitle->text(), "Finished!");
  // The taskbar button followed, turned to the failure's mark once the
  // package failed, and keeps it at the end.
  ASSERT_FALSE(taskbar.shown.empty());
  EXPECT_EQ(taskbar.shown.front(), (TaskbarProgress{TaskbarState::Normal, 0, planned}));
  EXPECT_EQ(taskbar.shown.back(), (TaskbarProgress{TaskbarState::Error, planned, planned}));
}

// An uninstall plans no compile: the bar is busy, and the final display says "Done".
TEST_F(ProgressRunTest, AnUninstallShowsABusyBarAndEndsWithDone) {
  TaskbarRecorder taskbar;
  form_.PageFuns->setCurrentWidget(form_.tab_uninstall);
  form_.IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  // Starts at -1 so that a 0 can only have come from the hook, which shows that the run did report
  // lines.
  int maximum_while_running = -1;
  on_line_ = [&](const std::string&) { maximum_while_running = Progress().progress_bar->maximum(); };
  QString verdict;
  answerer_.Then(PressInMessageBox(QMessageBox::Ok));  // the confirmation
  answerer_.Then([&](QWidget* modal) {
    verdict = Progress().summary_verdict->text();
    modal->close();
  });
  form_.BtnRun->click();

  // With its minimum also at 0, a QProgressBar whose maximum is 0 shows a busy indicator in place
  // of a percentage.
  EXPECT_EQ(maximum_while_running, 0);
  EXPECT_EQ(verdict, "Done");
  ASSERT_FALSE(taskbar.shown.empty());
  EXPECT_EQ(taskbar.shown.front().state, TaskbarState::Indeterminate);
  // After a run without failures the taskbar button goes back to the default state, whereas the
  // failed run above leaves its error mark.
  EXPECT_EQ(taskbar.shown.back(), TaskbarProgress{});
}

}  // namespace
}  // namespace quaystone
