#pragma once

namespace quaystone {

// Which of the IDE's optional database and chart libraries a package needs.
enum TDxPackageCategory { dxpcNormal, dxpcIBX, dxpcTeeChart, dxpcFireDAC, dxpcBDE };

enum TDxPackageUsage { dxpuDesigntimeOnly, dxpuRuntimeOnly, dxpuDesigntimeAndRuntime };

// dxcsNotFound, dxcsNotSupported and dxcsMissing are final: once a component
// has one of them, its state no longer changes.
enum TDxComponentState { dxcsInstall, dxcsNotInstall, dxcsNotFound, dxcsNotSupported, dxcsMissing };

}  // namespace quaystone
