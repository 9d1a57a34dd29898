#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

class QAction;

namespace quaystone {

// A push button bound to an action: it shows the action's caption and image,
// follows its enabled and visible state, and a click executes the action.
// Binding another action replaces all of them.
class TDxActionButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TDxActionButton(QWidget* Parent = nullptr);

  QAction* Action() const { return FAction; }
  void SetAction(QAction* Value);

 private:
  void SyncWithAction();

  QPointer<QAction> FAction;
  QMetaObject::Connection FChangedConnection;
};

}  // namespace quaystone
