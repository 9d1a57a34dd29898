#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/enum_set.h"
#include "catalogue/dx_component.h"
#include "catalogue/dx_profile.h"
#include "installations/installation.h"

namespace quaystone {

enum TDxInstallOption {
  dxioAddBrowsingPath,
  dxioNativeLookAndFeel,
  dxioCompileWin64Library,
  dxioInstallToCppBuilder,
  dxioInstallTo64BitIDE
};
using TDxInstallOptions = EnumSet<TDxInstallOption, dxioInstallTo64BitIDE + 1>;

// The names under which the option tree shows the options.
inline constexpr std::array<const char*, dxioInstallTo64BitIDE + 1> DxInstallOptionNames = {
    "Add Browsing Path", "Use Native Look and Feel as Default", "Compile Win64 Library",
    "Install to C++Builder", "Install to the 64-bit IDE"};

// The IDE's optional database and chart libraries, in the order of the package
// categories dxpcIBX .. dxpcBDE.
enum TDxThirdPartyComponent { dxtpcIBX, dxtpcTeeChart, dxtpcFireDAC, dxtpcBDE };
using TDxThirdPartyComponents = EnumSet<TDxThirdPartyComponent, dxtpcBDE + 1>;

enum TDxInstallerState { dxisNormal, dxisRunning, dxisStopped, dxisError };

// A step on an IDE (and component, which may be null) begins.
using TDxUpdateProgressEvent =
    std::function<void(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                       const std::string& Task, const std::string& Target)>;
// One line of log text.
using TDxUpdateProgressStateEvent = std::function<void(const std::string& StateText)>;

// The packages that compile at this moment, each as "Win32 > dxCoreRS25";
// fired on the run's thread whenever a compile starts or ends (with one job
// too: its log reports a compile once the one before has been registered).
using UpdateCompilingEvent = std::function<void(const std::vector<std::string>& compiling)>;

// How a package of a run's plan came out for one platform: compiled (and
// registered where that applies), failed to compile or to register, or held
// back (not compiled because of what it requires).
enum class PackageOutcome { Compiled, Failed, HeldBack };
// Fired once per package and platform that the plan means to compile, when
// its outcome is known and before a failure's "Error.".
using PackageDoneEvent = std::function<void(TJclBorRADToolInstallation* IDE, const std::string& package_name,
                                            TJclBDSPlatform platform, PackageOutcome outcome)>;

// One IDE's components, one per profile entry in profile order.
using ComponentList = std::vector<std::unique_ptr<TDxComponent>>;

// Ends a run that the user stopped. It carries no message: the front end that
// started the run catches it and shows nothing.
class SilentAbort : public std::exception {
 public:
  const char* what() const noexcept override { return ""; }
};

}  // namespace quaystone
