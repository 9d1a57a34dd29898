#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

class QAction;

namespace quaystone {

// A push button bound to an action: it shows the action's caption and image,
// follows its enabled and visible state, and a click executes the action.
// Binding another action replaces all of them.
class ActionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ActionButton(QWidget* Parent = nullptr);

  QAction* Action() const { return action_; }
  void SetAction(QAction* Value);

 private:
  void SyncWithAction();

  QPointer<QAction> action_;
  QMetaObject::Connection changed_connection_;
};

}  // namespace quaystone
