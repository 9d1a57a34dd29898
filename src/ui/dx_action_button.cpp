/*
 * Mirrors an action on a push button: the action's changed signal copies its state to the button,
 * and a click triggers the action.
 */
#include "ui/dx_action_button.h"

#include <QAction>

namespace quaystone {

ActionButton::ActionButton(QWidget* Parent) : QPushButton(Parent) {
  connect(this, &QPushButton::clicked, this, [this] {
    if (action_) action_->trigger();
  });
}

void ActionButton::SetAction(QAction* Value) {
  // Without this the former action would go on overwriting the button.
  disconnect(changed_connection_);
  action_ = Value;
  if (action_) changed_connection_ = connect(action_, &QAction::changed, this, [this] { SyncWithAction(); });
  SyncWithAction();
}

void ActionButton::SyncWithAction() {
  if (!action_) return;
  setText(action_->text());
  setIcon(action_->icon());
  setEnabled(action_->isEnabled());
  setVisible(action_->isVisible());
}

}  // namespace quaystone
