#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "platform/registry.h"
#include "ui/application_font.h"
#include "ui/application_start.h"
#include "ui/dx_form.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  quaystone::UseInstalledSystemFonts();
  // Every top-level window of the program, the main window first, has its own
  // taskbar entry.
  quaystone::InitialApplication();
  try {
    const std::unique_ptr<quaystone::Registry> registry = quaystone::OpenMachineRegistry();
    quaystone::TMainForm main_form(*registry);
    main_form.show();
    main_form.OfferRestoreAtStart();
    return QApplication::exec();
  } catch (const std::exception& error) {
    // The registry or the profile could not be read: nothing to show a window for.
    QMessageBox::critical(nullptr, quaystone::ApplicationTitle(), QString::fromUtf8(error.what()));
    return 1;
  }
}
