#include "ui/application_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "ui/dx_form.h"
#include "ui/dx_progress_form.h"
#include "ui/fixed_font.h"

namespace quaystone {
namespace {

TEST(InstalledSystemFont, KeepsAFaceThatResolvesToItselfOrToSansSerifAndReplacesOthersAtTheSameSize) {
  const struct {
    const char* system;
    const char* resolved;
    QStringList installed;
    const char* expected;
  } cases[] = {{"Tahoma", "Tahoma", {"Tahoma", "Liberation Sans"}, "Tahoma"},
               // Windows: an alias that stands for a sans-serif face.
               {"MS Shell Dlg 2", "Tahoma", {"MS Shell Dlg 2", "Tahoma"}, "MS Shell Dlg 2"},
               // A face of the system's language, whatever its name.
               {"Yu Gothic UI", "Yu Gothic UI", {"Yu Gothic UI", "Segoe UI"}, "Yu Gothic UI"},
               // Wine: the alias stands for the missing Tahoma and resolves to the first face.
               {"MS Shell Dlg",
                "DejaVu Math TeX Gyre",
                {"DejaVu Math TeX Gyre", "DejaVu Sans", "Liberation Sans", "MS Shell Dlg"},
                "Liberation Sans"},
               {"Tahoma", "DejaVu Serif", {"DejaVu Serif", "Noto Sans"}, "Noto Sans"}};
  for (const auto& c : cases) {
    const QFont font = GetInstalledSystemFont(QFont(c.system, 8), c.resolved, c.installed);
    EXPECT_EQ(font.family(), c.expected) << c.system << " as " << c.resolved;
    EXPECT_EQ(font.pointSize(), 8) << c.system << " as " << c.resolved;
  }
  EXPECT_EQ(GetInstalledSystemFont(QFont("Tahoma", 8), "DejaVu Serif", {"Liberation Sans"}).styleHint(),
            QFont::SansSerif);
}

// The system's font, for the application and for message boxes, is an alias
// that resolves to a serif face (as Wine's "MS Shell Dlg" does): a message box
// and a plain label get a sans-serif face.
class SerifSystemFont : public ::testing::Test {
 protected:
  SerifSystemFont() : application_font_(QApplication::font()), box_font_(QApplication::font("QMessageBox")) {
    for (const char* family : {"DejaVu Serif", "Liberation Serif"})
      if (QFontDatabase::families().contains(family)) serif_ = family;
    QFont::insertSubstitution(kAlias, serif_);
    QApplication::setFont(QFont(kAlias, 8));
    QApplication::setFont(QFont(kAlias, 9), "QMessageBox");
  }
  ~SerifSystemFont() override {
    QFont::removeSubstitutions(kAlias);
    QApplication::setFont(application_font_);
    QApplication::setFont(box_font_, "QMessageBox");
  }
  static constexpr const char* kAlias = "Quaystone Shell Dlg";
  QString serif_;

 private:
  const QFont application_font_;
  const QFont box_font_;
};

TEST_F(SerifSystemFont, MessageBoxesAndPlainWidgetsGetASansSerifFace) {
  if (serif_.isEmpty()) GTEST_SKIP() << "no serif face of DejaVu or Liberation installed";
  UseInstalledSystemFonts();
  const QStringList installed = QFontDatabase::families();
  QMessageBox box(QMessageBox::Question, "Confirmation", "Continue?");
  QLabel label("text");
  // The fonts of a kind of widget apply once it is polished (before it shows).
  box.ensurePolished();
  label.ensurePolished();
  EXPECT_TRUE(installed.contains(box.font().family())) << box.font().family().toStdString();
  EXPECT_TRUE(IsSansSerifFamily(box.font().family())) << box.font().family().toStdString();
  EXPECT_EQ(box.font().pointSize(), 9);
  EXPECT_TRUE(installed.contains(label.font().family())) << label.font().family().toStdString();
  EXPECT_TRUE(IsSansSerifFamily(label.font().family())) << label.font().family().toStdString();
  EXPECT_EQ(label.font().pointSize(), 8);
}

TEST(InstalledFixedFont, KeepsAFaceThatResolvesToAFixedPitchOneAndReplacesOthersAtTheSameSize) {
  const struct {
    const char* system;
    const char* resolved;
    QStringList fixed;
    const char* expected;
  } cases[] = {{"Consolas", "Consolas", {"Consolas", "Courier New"}, "Consolas"},
               // Linux: an alias that resolves to an installed monospace face.
               {"Monospace", "DejaVu Sans Mono", {"DejaVu Sans Mono"}, "Monospace"},
               {"Courier New", "courier new", {"Courier New"}, "Courier New"},
               // Wine: no Courier New, and the fallback ends at a serif face.
               {"Courier New", "Times New Roman", {"DejaVu Sans Mono", "Liberation Mono"}, "Liberation Mono"},
               {"Courier New", "DejaVu Serif", {"liberation mono"}, "liberation mono"},
               // No stand-in: a fixed-pitch face whose name says monospace, else any.
               {"Courier New", "DejaVu Serif", {"Fixedsys", "Ubuntu Mono"}, "Ubuntu Mono"},
               {"Courier New", "DejaVu Serif", {"Fixedsys"}, "Fixedsys"},
               // Nothing fixed-pitch installed: the name stays, and the style hint decides.
               {"Courier New", "DejaVu Serif", {}, "Courier New"}};
  for (const auto& c : cases) {
    const QFont font = GetInstalledFixedFont(QFont(c.system, 10), c.resolved, c.fixed);
    EXPECT_EQ(font.family(), c.expected) << c.system << " as " << c.resolved;
    EXPECT_EQ(font.pointSize(), 10) << c.system << " as " << c.resolved;
  }
  EXPECT_EQ(GetInstalledFixedFont(QFont("Courier New", 10), "DejaVu Serif", {}).styleHint(),
            QFont::Monospace);
}

// The system's fixed font resolves to a serif face (as Wine's does, having no
// Courier New): the summary of a run, laid out in columns, still gets a
// fixed-pitch face.
TEST(InstalledFixedFont, TheSummaryOfARunIsInAFixedPitchFaceWhenTheSystemsResolvesToASerifOne) {
  QString serif;
  for (const char* family : {"DejaVu Serif", "Liberation Serif"})
    if (QFontDatabase::families().contains(family)) serif = family;
  bool monospace_installed = false;
  for (const QString& family : QFontDatabase::families())
    monospace_installed = monospace_installed || QFontDatabase::isFixedPitch(family);
  if (serif.isEmpty() || !monospace_installed) GTEST_SKIP() << "no serif or no fixed-pitch face installed";
  const QString system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  QFont::insertSubstitution(system_fixed, serif);
  TDxProgressForm form;
  const QFontInfo shown(form.summary_text->font());
  QFont::removeSubstitutions(system_fixed);
  EXPECT_TRUE(shown.fixedPitch()) << shown.family().toStdString();
  EXPECT_NE(shown.family(), serif);
}

}  // namespace
}  // namespace quaystone
