#include "ui/dx_action_button.h"

#include <QAction>

namespace quaystone {

TDxActionButton::TDxActionButton(QWidget* Parent) : QPushButton(Parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (FAction) FAction->trigger();
  });
}

void TDxActionButton::SetAction(QAction* Value) {
  disconnect(FChangedConnection);
  FAction = Value;
  if (FAction) FChangedConnection = connect(FAction, &QAction::changed, this, [this] { SyncWithAction(); });
  SyncWithAction();
}

void TDxActionButton::SyncWithAction() {
  if (!FAction) return;
  setText(FAction->text());
  setIcon(FAction->icon());
  setEnabled(FAction->isEnabled());
  setVisible(FAction->isVisible());
}

}  // namespace quaystone
