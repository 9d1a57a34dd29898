#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class QEventLoop;

namespace quaystone {

// The font that both windows are designed with; on a system without it they
// use "Tahoma", and without that a sans-serif stand-in.
inline constexpr const char* kFormFontName = "Segoe UI";
inline constexpr const char* kFormFallbackFontName = "Tahoma";
inline constexpr int kFormFontPointSize = 9;

// The sans-serif families that stand in for a missing designed font, in this
// order: the first ones come closest to Tahoma's widths, so that the designed
// layouts keep their room (Wine, for one, has neither Segoe UI nor Tahoma).
inline constexpr const char* kSansSerifStandIns[] = {"Arial",       "Liberation Sans", "Microsoft Sans Serif",
                                                     "DejaVu Sans", "Noto Sans",       "FreeSans"};

// Whether a family is one of the designed fonts or their stand-ins, or its
// name shows it to be a sans-serif text face.
bool IsSansSerifFamily(const QString& family);

// The first of preferred that is installed, else the first installed stand-in,
// else an installed family that its name shows to be a sans-serif text face,
// else the last of preferred (Qt's own matching then follows the font's
// sans-serif style hint).
QString GetSansSerifFontName(const QStringList& preferred, const QStringList& installed_families);

// The font family a window uses, given the families installed on the system.
QString GetFormFontName(const QStringList& installed_families);

// A font of the family GetSansSerifFontName chooses among the installed ones,
// with the sans-serif style hint.
QFont MakeSansSerifFont(const QStringList& preferred);

// The application title that the windows show: the program sets it at start.
QString ApplicationTitle();

// The base of the program's windows: a top-level window with its own taskbar
// entry, the designed font (with its fallback), a close query and a modal
// display that returns when the window hides.
class TDxForm : public QWidget {
  Q_OBJECT

 public:
  explicit TDxForm(QWidget* owner = nullptr);
  ~TDxForm() override;

  // Shows the window application-modal and returns once it is hidden again.
  void ShowModal();
  bool IsShownModal() const { return modal_loop_ != nullptr; }

 protected:
  // Whether the window may close now; the default allows it.
  virtual bool FormCloseQuery() { return true; }
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QEventLoop* modal_loop_ = nullptr;
  bool placed_ = false;
};

}  // namespace quaystone
