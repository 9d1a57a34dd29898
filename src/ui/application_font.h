#pragma once

#include <QFont>
#include <QStringList>

namespace quaystone {

// The font for windows that the program does not design itself (message
// boxes, the folder picker): the system's font, given the family it resolves
// to. It stays when it resolves to itself or to a sans-serif face; otherwise
// (Wine names "MS Shell Dlg", which stands for the Tahoma it lacks, and so
// resolves to whatever face comes first) the same size in the family that
// GetFormFontName chooses, with the sans-serif style hint.
QFont GetInstalledSystemFont(const QFont& system_font, const QString& resolved_family,
                             const QStringList& installed_families);

// Applies GetInstalledSystemFont to the application's font and to the fonts
// the system gives particular kinds of widget (message boxes, menus, tips).
// Called once the application object exists.
void UseInstalledSystemFonts();

}  // namespace quaystone
