#pragma once

#include <QMessageBox>
#include <QString>

class QPlainTextEdit;
class QShowEvent;

namespace quaystone {

// A question box (question icon, OK and Cancel) about details that can be far
// wider and longer than a message box: compiler command lines and output. The
// details show in a read-only view that scrolls both ways and can be selected
// and copied, the question below them; the box keeps a size that fits the
// screen and comes up centred on the window that owns it. text() is the
// details, a line break and the question.
class ErrorQuestionBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorQuestionBox(const QString& title, const QString& details, const QString& question, QWidget* owner);

  QPlainTextEdit* TextView() const { return text_view_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SizeTextView();

  QPlainTextEdit* text_view_;
};

}  // namespace quaystone
