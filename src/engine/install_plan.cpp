/*
 * Turns the components marked for install into an ordered list of steps. Each package is tried for
 * Win32 and then Win64, and AttemptStep makes it a Candidate, a Skip or a Note. MarkCycles then
 * takes out candidates that require each other, and LinkRequirements ties the remaining ones to
 * the earlier steps they need. That order matters: a package in a cycle must not count as built.
 * The steps point into the component list, which has to outlive them.
 */
#include "engine/install_plan.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "base/text.h"
#include "catalogue/catalogue_names.h"
#include "ide/dx_ide.h"

namespace quaystone {
namespace {

// The optional library that a package category needs, if any.
bool CategoryAllowed(TDxPackageCategory category, const TDxThirdPartyComponents& libraries) {
  switch (category) {
    case dxpcIBX:
      return libraries.Contains(dxtpcIBX);
    case dxpcTeeChart:
      return libraries.Contains(dxtpcTeeChart);
    case dxpcFireDAC:
      return libraries.Contains(dxtpcFireDAC);
    case dxpcBDE:
      return libraries.Contains(dxtpcBDE);
    case dxpcNormal:
      break;
  }
  return true;
}

// True for a package that depends on no component; one component in any state but dxcsInstall is
// enough to refuse it.
bool AllDependentComponentsInstalled(const TDxPackage& package) {
  for (const TDxComponent* component : package.DependentComponents()) {
    if (component->State() != dxcsInstall) return false;
  }
  return true;
}

// Package names as the compiler matches them: without regard to case.
std::string NameKey(const std::string& name) { return LowerCase(name); }

// The step for one package and platform, before requirements are looked at.
InstallStep AttemptStep(const InstallPlanInput& input, TDxComponent& component, TDxPackage& package,
                        TJclBDSPlatform platform) {
  // Every early return below leaves the step a Skip without text, so it passes in silence; the
  // unsafe name alone gives a Note.
  InstallStep step{InstallStepKind::Skip, &component, &package, platform, {}, {}, {}};
  if (platform == bpWin64 && !input.options.Contains(dxioCompileWin64Library)) return step;
  if (!IsSafePackageBaseName(package.BaseName())) {
    step.kind = InstallStepKind::Note;
    step.text = UnsafePackageNameText(component.Profile().ComponentName(), package.BaseName());
    return step;
  }
  if (!package.Exists()) return step;
  if (!CategoryAllowed(package.Category(), input.libraries)) return step;
  if (package.Category() == dxpcBDE && platform == bpWin64) return step;  // BDE is Win32 only
  // Only the 64-bit IDE loads Win64 design packages.
  if (platform == bpWin64 && package.Usage() == dxpuDesigntimeOnly &&
      !input.options.Contains(dxioInstallTo64BitIDE))
    return step;
  // A required package is tried without asking about other components; an optional one needs all
  // those it depends on in the same install.
  if (!package.Required() && !AllDependentComponentsInstalled(package)) return step;
  step.kind = InstallStepKind::Candidate;
  return step;
}

// The packages of candidates that require themselves, directly or through
// other candidates: each cycle once, its names in plan order.
std::vector<std::vector<std::string>> RequireCycles(const std::vector<InstallStep>& steps) {
  std::vector<std::string> names;  // candidate package names in plan order, each once
  std::map<std::string, const TDxPackage*> packages;
  for (const InstallStep& step : steps) {
    if (step.kind != InstallStepKind::Candidate) continue;
    const std::string key = NameKey(step.package->Name());
    // The Win32 and Win64 steps of a package share one node, so the graph goes by name alone.
    if (packages.emplace(key, step.package).second) names.push_back(step.package->Name());
  }
  // Tarjan's strongly connected components over the requires edges.
  std::map<std::string, int> index, low;
  std::set<std::string> on_stack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> cycles;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& key) {
    index[key] = low[key] = counter++;
    stack.push_back(key);
    on_stack.insert(key);
    bool self = false;
    for (const std::string& required : packages[key]->Requires()) {
      const std::string next = NameKey(required);
      // Packages outside the candidates cannot close a cycle that matters here.
      if (!packages.contains(next)) continue;
      if (next == key) self = true;
      if (!index.contains(next)) {
        visit(next);
        low[key] = std::min(low[key], low[next]);
      } else if (on_stack.contains(next)) {
        low[key] = std::min(low[key], index[next]);
      }
    }
    // Not the root of its component: the key stays on the stack until the root pops it. If A
    // requires B and B requires A, A gets index 0 and B index 1; B's low falls to 0, so B returns
    // here and A pops both.
    if (low[key] != index[key]) return;
    std::set<std::string> members;
    // member starts empty and so differs from key; the loop ends once key itself is popped.
    for (std::string member; member != key;) {
      member = stack.back();
      stack.pop_back();
      on_stack.erase(member);
      members.insert(member);
    }
    // A component of one package is a cycle only if the package names itself.
    if (members.size() < 2 && !self) return;
    std::vector<std::string> cycle;
    // The set is sorted by lower-case key; going through names brings back plan order and the
    // spelling of the package.
    for (const std::string& name : names) {
      if (members.contains(NameKey(name))) cycle.push_back(name);
    }
    cycles.push_back(cycle);
  };
  for (const std::string& name : names) {
    if (!index.contains(NameKey(name))) visit(NameKey(name));
  }
  return cycles;
}

std::string CycleText(const std::vector<std::string>& cycle) {
  if (cycle.size() == 1) return "The package " + cycle.front() + " requires itself; it is not compiled";
  std::string names;
  for (const std::string& name : cycle) names += (names.empty() ? "" : ", ") + name;
  return "The packages " + names + " require each other; they are not compiled";
}

void MarkCycles(std::vector<InstallStep>& steps) {
  for (const auto& cycle : RequireCycles(steps)) {
    bool reported = false;
    for (InstallStep& step : steps) {
      if (step.kind != InstallStepKind::Candidate) continue;
      const bool member = std::any_of(cycle.begin(), cycle.end(), [&](const std::string& name) {
        return SameText(name, step.package->Name());
      });
      if (!member) continue;
      step.kind = InstallStepKind::Cycle;
      // Both platforms of every member are marked, but the text goes on the first step alone, so a
      // cycle is reported once.
      if (!std::exchange(reported, true)) step.text = CycleText(cycle);
    }
  }
}

// Links each candidate to the earlier candidates that build what it requires.
void LinkRequirements(std::vector<InstallStep>& steps, const ComponentList& components) {
  // Taken from all components, selected or not: a requirement on a package of an unselected
  // component is then found missing, not taken for a foreign one.
  std::set<std::string> catalogue;
  for (const auto& component : components) {
    for (const auto& package : component->Packages()) catalogue.insert(NameKey(package->Name()));
  }
  std::map<std::pair<std::string, TJclBDSPlatform>, std::size_t> last_built;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    InstallStep& step = steps[index];
    if (step.kind != InstallStepKind::Candidate) continue;
    for (const std::string& required : step.package->Requires()) {
      const std::string key = NameKey(required);
      if (!catalogue.contains(key)) continue;  // the IDE's own packages and third parties
      // The platform is part of the key, as a Win64 package needs the Win64 build of what it
      // requires.
      const auto found = last_built.find({key, step.platform});
      if (found == last_built.end()) {
        // The first missing name is kept; one is enough to stop the compile.
        if (step.missing_requirement.empty()) step.missing_requirement = required;
      } else if (std::find(step.required_steps.begin(), step.required_steps.end(), found->second) ==
                 step.required_steps.end()) {
        step.required_steps.push_back(found->second);
      }
    }
    // Entered after the lookups, so links point backwards only. If a name occurs twice, later
    // steps link to the latest one.
    last_built[{NameKey(step.package->Name()), step.platform}] = index;
  }
}

}  // namespace

std::vector<InstallStep> BuildInstallPlan(const InstallPlanInput& input) {
  std::vector<InstallStep> steps;
  auto add_packages = [&](TDxComponent& component, bool required) {
    for (const auto& package : component.Packages()) {
      if (package->Required() != required) continue;
      steps.push_back(AttemptStep(input, component, *package, bpWin32));
      steps.push_back(AttemptStep(input, component, *package, bpWin64));
    }
  };
  for (const auto& component : *input.components) {
    if (component->State() != dxcsInstall) continue;
    steps.push_back({InstallStepKind::Copy, component.get(), nullptr, bpWin32, {}, {}, {}});
    add_packages(*component, true);
  }
  // Optional packages wait until the required ones of every component are in the list, since they
  // may need packages of components that come later in the catalogue.
  for (const auto& component : *input.components) {
    if (component->State() == dxcsInstall) add_packages(*component, false);
  }
  MarkCycles(steps);
  LinkRequirements(steps, *input.components);
  return steps;
}

// The IDE in which the built package is registered, or none. A Win64 package that is not run-time
// only can be compiled for the library without the 64-bit IDE option; it is then registered
// nowhere.
std::optional<IdeBitness> PackageRegistration(const InstallStep& step, const TDxInstallOptions& options) {
  if (step.package->Usage() == dxpuRuntimeOnly) return std::nullopt;
  if (step.platform == bpWin32) return IdeBitness::Ide32;
  if (options.Contains(dxioInstallTo64BitIDE)) return IdeBitness::Ide64;
  return std::nullopt;
}

std::string MissingRequirementText(const std::string& requirement, TJclBDSPlatform platform) {
  return "Not compiled: the required package " + requirement + " was not compiled for " +
         DxIDEPlatformNames[platform];
}

// The step must have a package, so this is not for Copy steps.
std::string CompilingText(const InstallStep& step) {
  return std::string(DxIDEPlatformNames[step.platform]) + " > " + step.package->Name();
}

}  // namespace quaystone
