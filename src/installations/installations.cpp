/*
 * Builds the list of installations once, in the constructor: version subkeys of each family key in
 * the machine-wide hive become installation objects, and only those that report themselves valid
 * are kept. RunningInstances then matches the programs of that list against the executables of the
 * current processes, and AnyInstanceRunning asks only whether anything matched. The processes are
 * read afresh on each call, while the installations stay as first found.
 */
#include "installations/installations.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

struct FamilyKey {
  const char* key;
  TJclBorRADToolKind kind;
};

// The order of the rows is the detection order, so moving one changes the indexes that callers
// see.
constexpr std::array<FamilyKey, 5> kFamilyKeys = {{
    {"SOFTWARE\\Borland\\Delphi", brDelphi},
    {"SOFTWARE\\Borland\\C++Builder", brCppBuilder},
    {"SOFTWARE\\Borland\\BDS", brBorlandDevStudio},
    {"SOFTWARE\\CodeGear\\BDS", brBorlandDevStudio},
    {"SOFTWARE\\Embarcadero\\BDS", brBorlandDevStudio},
}};

constexpr std::array<const char*, 4> kDetectedPersonalities = {"Delphi.Win32", "BCB", "Delphi8", "C#Builder"};

// Takes "7.0" or "12" but refuses an empty name or one with a letter, so that other subkeys beside
// the versions are not taken for installations.
bool IsVersionKeyName(std::string_view name) {
  return !name.empty() && name.find_first_not_of("0123456789.") == std::string_view::npos;
}

// A RAD Studio key counts only when it lists one of the personalities that
// the system knows, machine-wide or, failing that, for the user.
bool ListsKnownPersonality(const Registry& registry, const std::string& key) {
  const std::string personalities = key + "\\Personalities";
  for (RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
    for (const char* name : kDetectedPersonalities) {
      if (registry.ReadValue(hive, personalities, name)) return true;
    }
  }
  return false;
}

}  // namespace

TJclBorRADToolInstallations::TJclBorRADToolInstallations(Registry& registry) {
  for (const FamilyKey& family : kFamilyKeys) {
    for (const std::string& name : registry.SubKeyNames(RegistryHive::LocalMachine, family.key)) {
      if (!IsVersionKeyName(name)) continue;
      std::unique_ptr<TJclBorRADToolInstallation> installation;
      if (family.kind == brBorlandDevStudio) {
        if (!ListsKnownPersonality(registry, std::string(family.key) + "\\" + name)) continue;
        installation = std::make_unique<TJclBDSInstallation>(registry, family.key, name);
      } else {
        installation = std::make_unique<TJclBorRADToolInstallation>(registry, family.kind, family.key, name);
      }
      // An object that is not valid is destroyed at the end of this pass and never gets an index.
      if (installation->IsValid()) installations_.push_back(std::move(installation));
    }
  }
}

bool TJclBorRADToolInstallations::AnyInstanceRunning() const { return !RunningInstances().empty(); }

std::vector<TJclBorRADToolInstallations::RunningInstance> TJclBorRADToolInstallations::RunningInstances()
    const {
  const std::vector<std::string> running = RunningExecutablePaths();
  std::vector<RunningInstance> found;
  const auto runs = [&](const std::string& program) {
    return !program.empty() && std::any_of(running.begin(), running.end(),
                                           [&](const std::string& path) { return SameText(path, program); });
  };
  for (const auto& installation : installations_) {
    // The 64-bit IDE works on the same settings as the 32-bit one.
    for (const std::string& program : {installation->IdeExeFileName(), installation->IdeExe64FileName()}) {
      if (runs(program)) {
        // The pointer is borrowed from the collection and must not outlive it.
        found.push_back({installation.get(), program});
        // Gives one entry per installation: when both programs run, the 32-bit one is reported, as
        // it is tried first.
        break;
      }
    }
  }
  return found;
}

}  // namespace quaystone
