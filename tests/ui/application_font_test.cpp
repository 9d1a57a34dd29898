#include "ui/application_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>

namespace quaystone {
namespace {

TEST(InstalledSystemFont, KeepsAnInstalledFamilyAndReplacesAMissingOneAtTheSameSize) {
  const struct {
    QStringList installed;
    const char* expected;
  } cases[] = {{{"Tahoma", "Liberation Sans"}, "Tahoma"},
               {{"tahoma"}, "Tahoma"},
               // Wine: no Tahoma, and a serif face first in the list.
               {{"DejaVu Serif", "Liberation Sans"}, "Liberation Sans"},
               {{"DejaVu Serif", "Noto Sans"}, "Noto Sans"}};
  for (const auto& c : cases) {
    const QFont font = GetInstalledSystemFont(QFont("Tahoma", 8), c.installed);
    EXPECT_EQ(font.family(), c.expected) << c.installed.join(",").toStdString();
    EXPECT_EQ(font.pointSize(), 8) << c.installed.join(",").toStdString();
  }
  EXPECT_EQ(GetInstalledSystemFont(QFont("Tahoma", 8), {"Liberation Sans"}).styleHint(), QFont::SansSerif);
}

// The system names a family that is not installed, for the application and
// for message boxes: a message box and a plain label get an installed one.
class MissingSystemFont : public ::testing::Test {
 protected:
  MissingSystemFont()
      : application_font_(QApplication::font()), box_font_(QApplication::font("QMessageBox")) {
    QApplication::setFont(QFont(kMissing, 8));
    QApplication::setFont(QFont(kMissing, 9), "QMessageBox");
  }
  ~MissingSystemFont() override {
    QApplication::setFont(application_font_);
    QApplication::setFont(box_font_, "QMessageBox");
  }
  static constexpr const char* kMissing = "Quaystone No Such Family";

 private:
  const QFont application_font_;
  const QFont box_font_;
};

TEST_F(MissingSystemFont, MessageBoxesAndPlainWidgetsGetAnInstalledFamily) {
  UseInstalledSystemFonts();
  const QStringList installed = QFontDatabase::families();
  QMessageBox box(QMessageBox::Question, "Confirmation", "Continue?");
  QLabel label("text");
  // The fonts of a kind of widget apply once it is polished (before it shows).
  box.ensurePolished();
  label.ensurePolished();
  EXPECT_TRUE(installed.contains(box.font().family())) << box.font().family().toStdString();
  EXPECT_EQ(box.font().pointSize(), 9);
  EXPECT_TRUE(installed.contains(label.font().family())) << label.font().family().toStdString();
  EXPECT_EQ(label.font().pointSize(), 8);
}

}  // namespace
}  // namespace quaystone
