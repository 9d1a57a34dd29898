#pragma once

#include <QIcon>

namespace quaystone {

// The main window's seven small images, in the order the actions use them.
enum class TDxMainImage { Install, Uninstall, Exit, Folder, ProfileExport, ProfileDelete, SearchNewPackages };
// The progress window's two small images.
enum class TDxProgressImage { Stop, Close };

// Drawn as vectors at whatever size and scale they are asked for, so they stay
// sharp on high-density screens.
QIcon GetMainImage(TDxMainImage Image);
QIcon GetProgressImage(TDxProgressImage Image);
// The program's logo, designed at 64 by 64; also the window icon.
QIcon GetLogoImage();

}  // namespace quaystone
