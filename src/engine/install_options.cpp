/*
 * Decides which options an IDE can have and settles a requested set against the stored one: the
 * link between the 64-bit IDE and the Win64 library first, then the limits of the IDE.
 */
#include "engine/install_options.h"

#include "ide/dx_ide.h"

namespace quaystone {

bool IDESupportsOption(const TJclBorRADToolInstallation& IDE, TDxInstallOption Option) {
  switch (Option) {
    case dxioCompileWin64Library:
      return IDESupportsWin64(IDE);
    case dxioInstallToCppBuilder:
      return IDESupportsCppBuilder(IDE);
    case dxioInstallTo64BitIDE:
      return IDESupportsWin64(IDE) && IDEHas64BitIDE(IDE);
    case dxioAddBrowsingPath:
    case dxioNativeLookAndFeel:
      break;
  }
  return true;
}

TDxInstallOptions SupportedOptions(const TJclBorRADToolInstallation& IDE, TDxInstallOptions previous,
                                   TDxInstallOptions Value) {
  if (Value.Contains(dxioInstallTo64BitIDE) && !Value.Contains(dxioCompileWin64Library)) {
    // The library was on before and is off now, so it was unticked and takes the IDE option with
    // it.
    if (previous.Contains(dxioCompileWin64Library)) {
      Value.Exclude(dxioInstallTo64BitIDE);
    } else {
      Value.Include(dxioCompileWin64Library);
    }
  }
  // Runs last, so a library included above is dropped again where unsupported.
  for (int option = dxioAddBrowsingPath; option <= dxioInstallTo64BitIDE; ++option) {
    const auto member = static_cast<TDxInstallOption>(option);
    if (!IDESupportsOption(IDE, member)) Value.Exclude(member);
  }
  return Value;
}

}  // namespace quaystone
