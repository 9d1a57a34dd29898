#pragma once

#include <QFrame>
#include <QString>

namespace quaystone {

// A one-line label that shortens a text too long for its width with an
// ellipsis in the middle, so that both ends of a path stay readable. It never
// asks for more width than it has.
class ElidedLabel : public QFrame {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* Parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& Value);
  // The text as it is drawn at the current width.
  QString DisplayedText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString text_;
};

}  // namespace quaystone
