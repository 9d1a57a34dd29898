/*
 * Plants run journals in a sandboxed registry, then drives the run list and the start-up offer
 * over them as a user would. PlantRun writes both the variable and the journal that tells of it,
 * so a restore has something real to take back. Answers to message boxes are queued on a
 * ModalAnswerer before the call that opens the boxes, and the tests then check the box texts, the
 * list's columns and the registry value itself.
 */
#include "ui/run_history_box.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "modal_answerer.h"
#include "platform/run_journal.h"
#include "ui_sandbox.h"

namespace quaystone {
namespace {

using testing::MessageSeen;
using testing::ModalAnswerer;
using testing::PressInMessageBox;
using testing::UiSandbox;

constexpr auto kUser = RegistryHive::CurrentUser;
constexpr const char* kVariables = "SOFTWARE\\Borland\\Delphi\\7.0\\Environment Variables";

// A run that set one variable, as its journal tells it; open: it was killed.
RunJournal PlantRun(Registry& registry, bool open) {
  const RegistryValue value{RegistryValueType::String, "/vendor", 0};
  registry.WriteValue(kUser, kVariables, "DXVCL", value);
  RunJournal journal;
  journal.id = NewRunId(registry);
  journal.started = "2026-12-21T08:50:46Z";
  journal.command = "install";
  journal.ides = {"Delphi 7"};
  journal.outcome = open ? "" : "done";
  JournalValue added;
  added.key = kVariables;
  added.name = "DXVCL";
  // A killed run's journal does not know the value it left behind, though after is filled in
  // either way. No earlier value is recorded, so a restore is expected to remove DXVCL rather than
  // rewrite it.
  added.after_known = !open;
  added.after = value;
  journal.values = {added};
  WriteRunJournal(registry, journal);
  // Callers use the copy to compare the id, or to change it and write the journal again under the
  // same id.
  return journal;
}

TEST(RunHistoryBoxTest, ListsTheRunsAndRestoresTheSelectedOneAfterAConfirmation) {
  UiSandbox machine;
  const RunJournal planted = PlantRun(machine.registry(), false);
  RunHistoryBox box(machine.registry());
  ASSERT_EQ(box.run_list->topLevelItemCount(), 1);
  QTreeWidgetItem* run = box.run_list->topLevelItem(0);
  EXPECT_EQ(run->text(1), "install");
  EXPECT_EQ(run->text(2), "Delphi 7");
  EXPECT_EQ(run->text(4), "yes");
  // The id that a stopped run's final display names.
  EXPECT_EQ(run->text(5).toStdString(), planted.id);
  EXPECT_FALSE(box.btn_restore->isEnabled());
  box.run_list->setCurrentItem(run);
  ASSERT_TRUE(box.btn_restore->isEnabled());

  // "No" changes nothing; "Yes" restores and says so.
  ModalAnswerer answerer;
  MessageSeen question;
  answerer.Then(PressInMessageBox(QMessageBox::No, &question));
  box.btn_restore->click();
  EXPECT_NE(question.text.indexOf("Put back every IDE setting"), -1) << question.text.toStdString();
  EXPECT_TRUE(machine.registry().ReadValue(kUser, kVariables, "DXVCL"));

  MessageSeen report;
  // Yes leads to a second box with the report, so two answers have to be queued before the one
  // click.
  answerer.Then(PressInMessageBox(QMessageBox::Yes));
  answerer.Then(PressInMessageBox(QMessageBox::Ok, &report));
  box.btn_restore->click();
  EXPECT_TRUE(answerer.AllAnswered());
  EXPECT_EQ(answerer.Unexpected(), 0);
  EXPECT_NE(report.text.indexOf("1 put back"), -1) << report.text.toStdString();
  EXPECT_FALSE(machine.registry().ReadValue(kUser, kVariables, "DXVCL"));
  ASSERT_EQ(box.run_list->topLevelItemCount(), 1);
  EXPECT_TRUE(box.run_list->topLevelItem(0)->text(4).startsWith("restored"));
}

TEST(RunHistoryBoxTest, ARunWhoseSettingsALaterRunChangedSaysHowMany) {
  UiSandbox machine;
  PlantRun(machine.registry(), false);
  // A later run set the variable otherwise.
  RunJournal later = PlantRun(machine.registry(), false);
  later.values[0].after = RegistryValue{RegistryValueType::String, "/other", 0};
  machine.registry().WriteValue(kUser, kVariables, "DXVCL", *later.values[0].after);
  // Writing under the same id replaces the journal, so two runs are listed, not three. The newer
  // comes first: its /other matches the registry, while the older run's /vendor no longer does,
  // which makes one change.
  WriteRunJournal(machine.registry(), later);

  RunHistoryBox box(machine.registry());
  ASSERT_EQ(box.run_list->topLevelItemCount(), 2);
  EXPECT_EQ(box.run_list->topLevelItem(0)->text(4), "yes");
  EXPECT_EQ(box.run_list->topLevelItem(1)->text(4), "yes, 1 changed since");
}

TEST(RunHistoryBoxTest, AtStartARunThatDidNotEndIsOfferedForARestore) {
  struct Case {
    const char* what;
    bool open;
    QMessageBox::StandardButton answer;
    bool asked;
    bool restored;
  };
  const Case cases[] = {
      {"a killed run, restored", true, QMessageBox::Yes, true, true},
      {"a killed run, kept", true, QMessageBox::No, true, false},
      {"a run that ended", false, QMessageBox::Yes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiSandbox machine;
    PlantRun(machine.registry(), c.open);
    ModalAnswerer answerer;
    MessageSeen question;
    // Just the expected boxes get an answer: one that fails to open leaves AllAnswered false, and
    // an extra one adds to Unexpected.
    if (c.asked) answerer.Then(PressInMessageBox(c.answer, &question));
    if (c.restored) answerer.Then(PressInMessageBox(QMessageBox::Ok));
    OfferRestoreOfUnfinishedRun(machine.registry(), nullptr);
    EXPECT_TRUE(answerer.AllAnswered());
    EXPECT_EQ(answerer.Unexpected(), 0);
    if (c.asked) {
      EXPECT_NE(question.text.indexOf("did not end"), -1) << question.text.toStdString();
    }
    EXPECT_EQ(machine.registry().ReadValue(kUser, kVariables, "DXVCL").has_value(), !c.restored);
  }
}

}  // namespace
}  // namespace quaystone
