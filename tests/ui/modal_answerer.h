#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>

namespace quaystone::testing {

// Answers the modal windows that the code under test opens, in the order they
// come, without a person: a timer looks for the active modal widget while the
// code waits in its nested event loop and hands it to the next answer.
class ModalAnswerer {
 public:
  using Answer = std::function<void(QWidget* modal)>;

  ModalAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  // Modal windows that appeared with no answer left (each is closed).
  int Unexpected() const { return unexpected_; }
  int Answered() const { return answered_; }
  bool AllAnswered() const { return answers_.empty(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == last_) return;
    last_ = modal;
    if (answers_.empty()) {
      ++unexpected_;
      modal->close();
      last_ = nullptr;
      return;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    ++answered_;
    QPointer<QWidget> answered(modal);
    answer(modal);
    // The same window may come back modal later (the progress window's final
    // display after each run); once it has closed it counts as new.
    if (!answered || QApplication::activeModalWidget() != answered) last_ = nullptr;
  }

  QTimer timer_;
  std::deque<Answer> answers_;
  QPointer<QWidget> last_;
  int unexpected_ = 0;
  int answered_ = 0;
};

// What a message box showed.
struct MessageSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// An answer that records the message box and presses one of its buttons.
inline ModalAnswerer::Answer PressInMessageBox(QMessageBox::StandardButton button,
                                               MessageSeen* seen = nullptr) {
  return [button, seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      modal->close();
      return;
    }
    if (seen != nullptr) *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    if (QAbstractButton* pressed = box->button(button)) {
      pressed->click();
    } else {
      box->close();
    }
  };
}

}  // namespace quaystone::testing
