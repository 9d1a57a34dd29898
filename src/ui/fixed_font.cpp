/*
 * Chooses the fixed-pitch font in two stages: InstalledFixedFont asks Qt for the system font and
 * the installed fixed-pitch families, and GetInstalledFixedFont decides from those values alone,
 * with FixedFamilyFor as its search.
 */
#include "ui/fixed_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace quaystone {
namespace {

QString FixedFamilyFor(const QStringList& fixed_families) {
  for (const char* family : kMonospaceStandIns) {
    for (const QString& installed : fixed_families)
      if (installed.compare(family, Qt::CaseInsensitive) == 0) return installed;
  }
  for (const QString& installed : fixed_families)
    if (installed.contains("mono", Qt::CaseInsensitive)) return installed;
  return fixed_families.isEmpty() ? QString() : fixed_families.first();
}

}  // namespace

QFont GetInstalledFixedFont(const QFont& system_fixed, const QString& resolved_family,
                            const QStringList& fixed_families) {
  if (fixed_families.contains(resolved_family, Qt::CaseInsensitive)) return system_fixed;
  QFont font = system_fixed;
  const QString family = FixedFamilyFor(fixed_families);
  // With no fixed-pitch family installed the old family stays, and only the hint and pitch steer
  // Qt's matching.
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

QFont InstalledFixedFont() {
  const QFont system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  QStringList fixed_families;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family)) fixed_families << family;
  return GetInstalledFixedFont(system_fixed, QFontInfo(system_fixed).family(), fixed_families);
}

}  // namespace quaystone
