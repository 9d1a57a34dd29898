#pragma once

#include <QIcon>

namespace quaystone {

// The main window's seven small images, in the order the actions use them.
enum class MainImage { Install, Uninstall, Exit, Folder, ProfileExport, ProfileDelete, SearchNewPackages };
// The progress window's two small images.
enum class ProgressImage { Stop, Close };

// Drawn as vectors at whatever size and scale they are asked for, so they stay
// sharp on high-density screens.
QIcon GetMainImage(MainImage Image);
QIcon GetProgressImage(ProgressImage Image);
// The program's logo, designed at 64 by 64; also the window icon.
QIcon GetLogoImage();

}  // namespace quaystone
