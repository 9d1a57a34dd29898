/*
 * Replaces system fonts that resolve to a face that is neither their own nor sans-serif.
 * UseInstalledSystemFonts reads the installed families once, then the application's font and the
 * per-class ones, and passes each through GetInstalledSystemFont. That function decides from its
 * arguments alone, while the helper after it asks QFontInfo for the resolved family.
 */
#include "ui/application_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <utility>
#include <vector>

#include "ui/dx_form.h"

namespace quaystone {

QFont GetInstalledSystemFont(const QFont& system_font, const QString& resolved_family,
                             const QStringList& installed_families) {
  // The name must also be installed, so a font that only echoes its requested name does not pass
  // on that alone.
  const bool resolves_to_itself = resolved_family.compare(system_font.family(), Qt::CaseInsensitive) == 0 &&
                                  installed_families.contains(resolved_family, Qt::CaseInsensitive);
  if (resolves_to_itself || IsSansSerifFamily(resolved_family)) return system_font;
  QFont font = system_font;
  font.setFamily(GetFormFontName(installed_families));
  // The hint steers Qt's matching if GetFormFontName found no installed face and returned its last
  // choice.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

namespace {

QFont InstalledSystemFont(const QFont& system_font, const QStringList& installed_families) {
  return GetInstalledSystemFont(system_font, QFontInfo(system_font).family(), installed_families);
}

}  // namespace

void UseInstalledSystemFonts() {
  const QStringList installed = QFontDatabase::families();
  const QFont application_font = QApplication::font();
  // The kinds of widget that Windows' theme gives fonts of their own. Setting
  // the application's font drops them: they are read first and set again.
  std::vector<std::pair<const char*, QFont>> own_fonts;
  for (const char* class_name :
       {"QMessageBox", "QMenu", "QMenuBar", "QTipLabel", "QStatusBar", "QAbstractItemView", "QHeaderView",
        "QMdiSubWindowTitleBar", "QDockWidgetTitle"}) {
    const QFont font = QApplication::font(class_name);
    // Classes without a font of their own report the application's font and need no entry.
    if (font != application_font) own_fonts.emplace_back(class_name, font);
  }
  QApplication::setFont(InstalledSystemFont(application_font, installed));
  for (const auto& [class_name, font] : own_fonts)
    QApplication::setFont(InstalledSystemFont(font, installed), class_name);
}

}  // namespace quaystone
