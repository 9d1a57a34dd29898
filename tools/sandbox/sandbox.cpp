/*
 * Builds a simulated machine on disk from SandboxOptions. CheckedLayouts validates the options and
 * works out where each IDE lives, and both public entry points go through it, so a refused option
 * stops BuildSandbox before its first write. The build then writes each IDE's folders and option
 * file while collecting registry entries in memory, saves the registry, and adds the vendor tree
 * last.
 */
#include "sandbox/sandbox.h"

#include <algorithm>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_ide_layout.h"
#include "sandbox/sandbox_vendor_tree.h"

namespace quaystone {

using namespace sandbox_detail;

std::vector<SandboxIde> StandardSandboxIdes() {
  const SandboxLibraries without_firedac{.ibx = true, .teechart = true, .firedac = false, .bde = true};
  return {{SandboxIde::Delphi7, false, false, without_firedac},
          {SandboxIde::RadStudioXE2, false, false, without_firedac},
          {SandboxIde::RadStudio102, true, true, SandboxLibraries{}}};
}

// The standard list is consulted first, so the kinds in it have their settings in one place. The
// code below serves the remaining kinds, of which RadStudio12 and RadStudio13 also get the 64-bit
// IDE.
SandboxIde DefaultSandboxIde(SandboxIde::Kind kind) {
  for (const SandboxIde& ide : StandardSandboxIdes()) {
    if (ide.kind == kind) return ide;
  }
  if (kind == SandboxIde::RadStudio2006) {
    return {kind, false, false,
            SandboxLibraries{.ibx = true, .teechart = true, .firedac = false, .bde = true}};
  }
  const bool ide64 = kind == SandboxIde::RadStudio12 || kind == SandboxIde::RadStudio13;
  return {kind, true, true, SandboxLibraries{}, ide64};
}

// An empty result makes CheckedLayouts refuse the options unless the caller names a compiler.
std::string DefaultSandboxCompiler() {
#ifdef QUAYSTONE_DEFAULT_DCCSIM
  return QUAYSTONE_DEFAULT_DCCSIM;
#else
  return {};
#endif
}

namespace {

// Dropping the trailing delimiter gives the same paths whether or not the caller's root ends with
// one.
std::string MachineRoot(const SandboxOptions& options) { return ExcludeTrailingPathDelimiter(options.root); }

std::string AppDataFolder(const std::string& machine_root) {
  return JoinPath({machine_root, "Users", "user", "AppData", "Roaming"});
}

// Where each IDE of the options lives; raises an Error for an IDE that no
// machine can have.
std::vector<IdeLayout> LayoutIdes(const SandboxOptions& options) {
  const std::string machine_root = MachineRoot(options);
  std::vector<IdeLayout> layouts;
  for (const SandboxIde& ide : options.ides) {
    // Two IDEs of one kind are refused here, before the second is laid out; the message uses the
    // registry key of the first.
    for (const IdeLayout& earlier : layouts) {
      if (earlier.ide.kind == ide.kind) {
        throw Error("The sandbox options list the IDE of the registry key " + earlier.registry_key +
                    " twice");
      }
    }
    layouts.push_back(LayoutIde(ide, machine_root, AppDataFolder(machine_root)));
  }
  return layouts;
}

// The cheap checks come first: the layouts are built from the root, and the vendor tree check
// needs the finished layouts.
std::vector<IdeLayout> CheckedLayouts(const SandboxOptions& options) {
  if (options.root.empty()) throw Error("The sandbox needs a root folder");
  if (options.compiler.empty())
    throw Error("No compiler simulator was built: name one in the sandbox options");
  if (!FileExists(options.compiler)) {
    throw Error("The compiler simulator " + options.compiler + " does not exist");
  }
  std::vector<IdeLayout> layouts = LayoutIdes(options);
  CheckVendorTreeOptions(layouts, options);
  return layouts;
}

}  // namespace

// Runs the checks of BuildSandbox and drops the layouts; only the exception matters.
void CheckSandboxOptions(const SandboxOptions& options) { CheckedLayouts(options); }

Sandbox BuildSandbox(const SandboxOptions& options) {
  const std::vector<IdeLayout> layouts = CheckedLayouts(options);
  Sandbox sandbox;
  sandbox.root = MachineRoot(options);
  sandbox.registry_file = JoinPath({sandbox.root, "registry.reg"});
  sandbox.app_data_folder = AppDataFolder(sandbox.root);
  CreateSandboxFolder(sandbox.app_data_folder);
  sandbox.documents_folder = JoinPath({sandbox.root, "Users", "user", "Documents"});

  RegistryFile registry(sandbox.registry_file);
  for (const IdeLayout& layout : layouts) {
    WriteIdeFolders(layout, options.compiler, sandbox.root);
    // An empty path marks an IDE without an option file, whose settings then come from the
    // registry alone.
    if (!layout.env_options_file.empty())
      WriteSandboxFile(layout.env_options_file, EnvOptionsFileText(layout));
    AddIdeToRegistry(registry, layout);
    sandbox.ide_roots.push_back(layout.root);
  }
  // Only RAD Studio 2006 reads the documents folder; the machines without it
  // keep the registry they always had.
  const bool documents_used = std::any_of(layouts.begin(), layouts.end(), [](const IdeLayout& layout) {
    return layout.bds && layout.library_section;
  });
  if (documents_used) AddUserShellFolders(registry, sandbox.documents_folder);
  // Saved once, after the loop and the shell folders have added their entries; anything added to
  // registry later would be missing from the file.
  WriteFileAtomically(sandbox.registry_file, registry.Serialize());

  if (options.vendor_tree) {
    sandbox.vendor_folder = JoinPath({sandbox.root, "DevExpress VCL"});
    WriteVendorTree(sandbox.vendor_folder, layouts, options);
  }
  return sandbox;
}

}  // namespace quaystone
