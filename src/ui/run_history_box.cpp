/*
 * Lists the recorded runs and puts back the settings of a chosen one, or of a run found unfinished
 * at the start. Refresh turns the journals into rows and stores in each row the run's id and
 * whether it can be restored; the selection handler and RestoreSelected work from that stored
 * data, not from the journals. Both ways to a restore ask first and then go through the same
 * Restore function, which shows the result or the error in a message box.
 */
#include "ui/run_history_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "engine/later_run_changes.h"
#include "engine/restore_summary.h"
#include "engine/run_restore.h"
#include "platform/run_journal.h"

namespace quaystone {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString JoinedIDEs(const RunJournal& journal) {
  QStringList names;
  for (const std::string& name : journal.ides) names << Text(name);
  return names.join(", ");
}

QString OutcomeText(const RunJournal& journal) {
  return journal.Open() ? QString("did not end (killed?)") : Text(journal.outcome);
}

// changed_since: the settings of the run that a restore now leaves alone.
QString RestorableText(const RunJournal& journal, int changed_since) {
  // A run already restored says so before Restorable() is asked. The count shows only for a run
  // that can still be restored: 2 gives "yes, 2 changed since".
  if (!journal.restored.empty()) return "restored " + Text(journal.restored);
  if (!journal.Restorable()) return "no";
  return changed_since == 0 ? QString("yes") : QString("yes, %1 changed since").arg(changed_since);
}

// What a restore did, for a message box.
QString ReportText(const RestoreReport& report) {
  QString text = QString("The settings of the run %1 are back as they were before it (%2 put back).")
                     .arg(Text(report.run_id))
                     .arg(report.put_back.size());
  text += "\n";
  for (const std::string& line : RestoreCountLines(report, false)) text += "\n" + Text(line);
  const std::string force_hint = "quaystone-cli restore " + report.run_id + " --force puts them back";
  for (const std::string& line : RestoreAttentionLines(report, force_hint)) text += "\n" + Text(line);
  for (const std::string& note : report.notes) text += "\n\n" + Text(note);
  return text;
}

// Exceptions end here in a message box, so callers carry on after a failed restore just as after a
// successful one.
void Restore(Registry& registry, const std::string& run_id, QWidget* parent) {
  try {
    QMessageBox::information(parent, "Restore", ReportText(RestoreRun(registry, run_id, false)));
  } catch (const std::exception& error) {
    QMessageBox::critical(parent, "Restore", QString::fromUtf8(error.what()));
  }
}

}  // namespace

RunHistoryBox::RunHistoryBox(Registry& registry, QWidget* parent)
    : QGroupBox("Run History", parent), registry_(registry) {
  run_list = new QTreeWidget(this);
  run_list->setColumnCount(6);
  // The run's id last: the one that a stopped run's final display names.
  run_list->setHeaderLabels({"Started", "Command", "IDEs", "Outcome", "Restorable", "Run"});
  run_list->setRootIsDecorated(false);
  run_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  run_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  btn_restore = new QPushButton("Restore...", this);
  btn_restore->setEnabled(false);
  // Refresh stores the flag read here under Qt::UserRole + 1; the button follows it, so a run that
  // cannot be restored leaves it disabled.
  connect(run_list, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QTreeWidgetItem* item = run_list->currentItem();
    btn_restore->setEnabled(item != nullptr && item->data(0, Qt::UserRole + 1).toBool());
  });
  connect(btn_restore, &QPushButton::clicked, this, [this] { RestoreSelected(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btn_restore);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(run_list, 1);
  layout->addLayout(buttons);
  // Comes last because Refresh fills run_list and disables btn_restore, so both must exist by now.
  Refresh();
}

void RunHistoryBox::Refresh() {
  run_list->clear();
  // The newest run first: the one most often wanted.
  const std::vector<RunJournal> journals = ReadRunJournals(registry_);
  // Matched to journals by position: changed[index] belongs to journals[index].
  const std::vector<LaterChanges> changed = SettingsChangedSinceRuns(registry_, journals);
  // The index is unsigned, so it is tested before it is decremented: 3 journals are visited as 2,
  // 1, 0, and an empty list skips the loop.
  for (std::size_t index = journals.size(); index-- > 0;) {
    const RunJournal* journal = &journals[index];
    auto* item = new QTreeWidgetItem(
        run_list,
        {Text(journal->started), Text(journal->command), JoinedIDEs(*journal), OutcomeText(*journal),
         RestorableText(*journal, changed[index].changed_since), Text(journal->id)});
    // The data sits in column 0 under roles that are not displayed, apart from the visible texts.
    item->setData(0, Qt::UserRole, Text(journal->id));
    item->setData(0, Qt::UserRole + 1, journal->Restorable());
  }
  // The rows were replaced, so the button waits for a new selection.
  btn_restore->setEnabled(false);
}

void RunHistoryBox::RestoreSelected() {
  const QTreeWidgetItem* item = run_list->currentItem();
  if (item == nullptr) return;
  // Copied out of the row, since the Refresh below deletes the items and leaves the pointer
  // invalid.
  const QString run_id = item->data(0, Qt::UserRole).toString();
  const auto answer = QMessageBox::question(
      this, "Restore",
      QString("Put back every IDE setting that the %1 run of %2 changed, as it was before the run?")
          .arg(item->text(1), item->text(0)));
  if (answer != QMessageBox::Yes) return;
  Restore(registry_, run_id.toStdString(), this);
  Refresh();
  // Sent after a failed restore too, as some settings may have been put back before the error; a
  // refused question returns earlier and sends nothing.
  emit Restored();
}

bool OfferRestoreOfUnfinishedRun(Registry& registry, QWidget* parent) {
  std::optional<RunJournal> run;
  // Guards only the search for the run; errors of the restore itself are shown by Restore.
  try {
    run = UnfinishedRun(registry);
  } catch (const std::exception&) {
    return false;  // no journal to offer: the program starts as ever
  }
  if (!run) return false;
  const auto answer = QMessageBox::question(
      parent, "Restore",
      QString(
          "The %1 run started %2 did not end: it was killed, or the machine stopped. Its IDEs may be left "
          "half done.\n\nPut back the settings that it changed, as they were before it?")
          .arg(Text(run->command), Text(run->started)));
  if (answer != QMessageBox::Yes) return false;
  Restore(registry, run->id, parent);
  // Tells that a restore was tried, not that it succeeded, so the caller reads the settings again
  // in either case.
  return true;
}

}  // namespace quaystone
