#include "ui/application_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <utility>
#include <vector>

#include "ui/dx_form.h"

namespace quaystone {

QFont GetInstalledSystemFont(const QFont& system_font, const QStringList& installed_families) {
  if (installed_families.contains(system_font.family(), Qt::CaseInsensitive)) return system_font;
  QFont font = system_font;
  font.setFamily(GetSansSerifFontName({system_font.family()}, installed_families));
  font.setStyleHint(QFont::SansSerif);
  return font;
}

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
    if (font != application_font) own_fonts.emplace_back(class_name, font);
  }
  QApplication::setFont(GetInstalledSystemFont(application_font, installed));
  for (const auto& [class_name, font] : own_fonts)
    QApplication::setFont(GetInstalledSystemFont(font, installed), class_name);
}

}  // namespace quaystone
