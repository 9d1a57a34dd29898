#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/installer_types.h"
#include "ide/dx_ide.h"

namespace quaystone {

// What one step of installing an IDE's components does, in the order of the
// sequential run: copying a component's files, or one package for one
// platform (an attempt).
enum class InstallStepKind {
  Copy,       // the component's files go into the shared and library folders
  Skip,       // a rule leaves the package out for this platform, without a word
  Note,       // the package is left out with a line (text)
  Cycle,      // the package requires itself through others; text reports the cycle once
  Candidate,  // the package is compiled when what it requires has been
};

struct InstallStep {
  InstallStepKind kind = InstallStepKind::Skip;
  TDxComponent* component = nullptr;
  TDxPackage* package = nullptr;  // none for Copy
  TJclBDSPlatform platform = bpWin32;
  std::string text;
  // Candidates: the earlier candidate steps that build a package it requires
  // (the last one before it of each name, for the same platform), and a
  // required package of the catalogue that no earlier candidate builds.
  std::vector<std::size_t> required_steps;
  std::string missing_requirement;
};

// What the plan reads of the installer for one IDE.
struct InstallPlanInput {
  ComponentList* components = nullptr;
  TDxInstallOptions options;
  TDxThirdPartyComponents libraries;
};

// The steps of an install into one IDE, in the sequential run's order: per
// component to install, its copy and then its required packages (Win32, then
// Win64), then the optional packages of all of them. Every rule that leaves
// a package out is applied here, before anything runs.
std::vector<InstallStep> BuildInstallPlan(const InstallPlanInput& input);

// Where the package of a candidate step is registered once it has compiled:
// a Win32 build in the 32-bit IDE, a Win64 build only in the 64-bit IDE
// (which alone loads Win64 design packages); none for a run-time package.
std::optional<IdeBitness> PackageRegistration(const InstallStep& step, const TDxInstallOptions& options);

// The line of a package that is not compiled because a package it requires
// was not compiled in this run for the platform.
std::string MissingRequirementText(const std::string& requirement, TJclBDSPlatform platform);

// A compile under way as the compiling event names it: "Win32 > dxCoreRS25".
std::string CompilingText(const InstallStep& step);

}  // namespace quaystone
