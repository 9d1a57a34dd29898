#pragma once

#include "engine/dx_installer.h"

class QWidget;

namespace quaystone {

// The question before an uninstall, naming the IDEs it takes the library out
// of: true when the user goes on.
bool ConfirmUninstall(const TDxIDEArray& ides, QWidget* owner);

}  // namespace quaystone
