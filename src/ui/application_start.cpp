#include "ui/application_start.h"

#include <QApplication>

#include "ui/dx_images.h"

namespace quaystone {

void InitialApplication() {
  // The title is kept as the application's name rather than its display name:
  // once a display name is set, Qt appends it to every window title on some
  // platforms, so that "Confirmation" would read "Confirmation - Quaystone".
  QCoreApplication::setApplicationName(kApplicationTitle);
  QApplication::setWindowIcon(GetLogoImage());
}

}  // namespace quaystone
