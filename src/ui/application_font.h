#pragma once

#include <QFont>
#include <QStringList>

namespace quaystone {

// The font for windows that the program does not design itself (message
// boxes, the folder picker): the system's font, unless its family is not
// installed (Wine names Tahoma and has none); then the same size in the
// family GetSansSerifFontName chooses, with the sans-serif style hint.
QFont GetInstalledSystemFont(const QFont& system_font, const QStringList& installed_families);

// Applies GetInstalledSystemFont to the application's font and to the fonts
// the system gives particular kinds of widget (message boxes, menus, tips).
// Called once the application object exists.
void UseInstalledSystemFonts();

}  // namespace quaystone
