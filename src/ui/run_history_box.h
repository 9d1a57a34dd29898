#pragma once

#include <QGroupBox>

#include "platform/registry.h"

class QPushButton;
class QTreeWidget;

namespace quaystone {

// The Tools page's list of the runs recorded on this machine, with a button
// that restores the selected one after a confirmation.
class RunHistoryBox : public QGroupBox {
  Q_OBJECT

 public:
  // registry is the machine's; it must outlive the box.
  explicit RunHistoryBox(Registry& registry, QWidget* parent = nullptr);

  // Reads the journals again.
  void Refresh();

  QTreeWidget* run_list;
  QPushButton* btn_restore;

 signals:
  // A restore was made from the list (in full or in part): the IDEs'
  // settings may have changed.
  void Restored();

 private:
  void RestoreSelected();

  Registry& registry_;
};

// Asks, at the program's start, whether to restore the last run when it did
// not end (it was killed); restores it when the answer is yes, and then
// returns true (the IDEs' settings may have changed).
bool OfferRestoreOfUnfinishedRun(Registry& registry, QWidget* parent);

}  // namespace quaystone
