/*
 * Answers what an installed IDE is and has by combining its registry settings with tests for files
 * below its root folder. ReadSetting is the base of most answers: it gives the root folder, from
 * which the tool, personality and validity checks build their paths. Those settings are read again
 * at each call, while the package list is kept until RefreshIdePackages marks it stale. Variables
 * merges the IDE's settings, rsvars.bat and the folders derived from the root, and IdePackages
 * expands its file names with the result. TJclBDSInstallation replaces the virtual steps of this
 * path for the RAD Studio family.
 */
#include "installations/installation.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "base/text.h"
#include "installations/default_projects_folder.h"
#include "installations/ide_names.h"
#include "installations/rsvars.h"
#include "platform/known_folders.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// Indexed by TCommandLineTool, so the names must stand in the order of its enumerators. A new tool
// in the middle needs its name at the same position, or every later tool is looked for under the
// wrong file.
constexpr std::array<const char*, clProj2Mak + 1> kCommandLineToolFiles = {
    "tasm32.exe", "bcc32.exe", "bcc64.exe", "dcc32.exe",  "dcc64.exe",
    "dccosx.exe", "dccil.exe", "make.exe",  "bpr2mak.exe"};

// Indexed by TJclBDSPlatform in Variables without a range check, so order and length must follow
// that enumeration.
constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};

// The result is not empty for an empty root, so callers that test for files check the root first.
std::string BinFolderOf(const std::string& root) {
  return IncludeTrailingPathDelimiter(root) + "bin" + PathDelim;
}

// A missing value and an empty string both come out empty, but a DWORD of 0 comes out as "0" and
// so counts as set wherever a caller tests for empty text.
std::string ValueText(const std::optional<RegistryValue>& value) {
  if (!value) return {};
  return value->type == RegistryValueType::DWord ? std::to_string(value->number) : value->text;
}

}  // namespace

const char* CommandLineToolFileName(TCommandLineTool tool) { return kCommandLineToolFiles.at(tool); }

// Members are initialized in the order of their declaration, not of this list: key_path_ needs
// both key names before it, and config_data_ needs key_path_. The registry is held by reference
// and must outlive the installation.
TJclBorRADToolInstallation::TJclBorRADToolInstallation(Registry& registry, TJclBorRADToolKind kind,
                                                       std::string base_key, std::string version_key)
    : registry_(registry),
      kind_(kind),
      base_key_(std::move(base_key)),
      version_key_(std::move(version_key)),
      key_path_(base_key_ + "\\" + version_key_),
      config_data_(registry, key_path_) {}

int TJclBorRADToolInstallation::IDEVersionNumber() const { return VersionNumberOfKeyName(version_key_); }

std::string TJclBorRADToolInstallation::IDEVersionNumberStr() const {
  return VersionTag(kind_, IDEVersionNumber());
}

std::string TJclBorRADToolInstallation::Name() const {
  const int version = IDEVersionNumber();
  // The name is asked for at every package step; the personalities decide it
  // only for one release.
  return DisplayName(
      kind_, version, version_key_,
      DisplayNameDependsOnPersonalities(kind_, version) ? Personalities() : TJclBorPersonalities{});
}

std::string TJclBorRADToolInstallation::PackageSourceFileExtension() const {
  return kind_ == brCppBuilder ? ".bpk" : ".dpk";
}

// Presence decides, not content: a machine-wide value that exists but is empty still hides the
// per-user one. An empty section means the IDE's key itself.
std::string TJclBorRADToolInstallation::ReadSetting(std::string_view section, std::string_view name) const {
  const std::string key = section.empty() ? key_path_ : key_path_ + "\\" + std::string(section);
  auto value = registry_.ReadValue(RegistryHive::LocalMachine, key, name);
  if (!value) value = registry_.ReadValue(RegistryHive::CurrentUser, key, name);
  return ValueText(value);
}

std::string TJclBorRADToolInstallation::RootDir() const { return ReadSetting("", "RootDir"); }

std::string TJclBorRADToolInstallation::IdeExeFileName() const { return ReadSetting("", "App"); }

std::string TJclBorRADToolInstallation::BinFolderName() const { return BinFolderOf(RootDir()); }

// Gives the path whether or not the file exists; an empty result means that there can be no 64-bit
// IDE, and HasIDE64 relies on that.
std::string TJclBorRADToolInstallation::IdeExe64FileName() const {
  const std::string root = RootDir();
  if (kind_ != brBorlandDevStudio || root.empty()) return {};
  return IncludeTrailingPathDelimiter(root) + "bin64" + PathDelim + "bds.exe";
}

bool TJclBorRADToolInstallation::HasIDE64() const {
  const std::string executable = IdeExe64FileName();
  return !executable.empty() && FileExists(executable);
}

TCommandLineTools TJclBorRADToolInstallation::CommandLineTools() const {
  TCommandLineTools tools;
  if (RootDir().empty()) return tools;
  const std::string bin = BinFolderName();
  // Walks the enumerators as consecutive integers from clAsm to clProj2Mak, with one file test for
  // each.
  for (int tool = clAsm; tool <= clProj2Mak; ++tool) {
    const auto member = static_cast<TCommandLineTool>(tool);
    if (FileExists(bin + CommandLineToolFileName(member))) tools.Include(member);
  }
  return tools;
}

bool TJclBorRADToolInstallation::HasCommandLineTool(TCommandLineTool tool) const {
  // The root is read once and used for both the test and the path; BinFolderName would read the
  // registry a second time.
  const std::string root = RootDir();
  return !root.empty() && FileExists(BinFolderOf(root) + CommandLineToolFileName(tool));
}

TJclBorPersonalities TJclBorRADToolInstallation::Personalities() const {
  TJclBorPersonalities personalities;
  // bpUnknown is asked for too, but HasPersonality answers false for it, so it never enters the
  // set.
  for (int member = bpDelphi32; member <= bpUnknown; ++member) {
    const auto personality = static_cast<TJclBorPersonality>(member);
    if (HasPersonality(personality)) personalities.Include(personality);
  }
  return personalities;
}

// For the classic IDEs the kind settles the answer, except that C++Builder also has the Delphi
// personality when dcc32.exe is in its bin folder. The RAD Studio family is judged by the
// "Personalities" section, by the compilers on disk, or by either of them, depending on the
// personality.
bool TJclBorRADToolInstallation::HasPersonality(TJclBorPersonality personality) const {
  switch (kind_) {
    case brDelphi:
      return personality == bpDelphi32;
    case brCppBuilder:
      return personality == bpBCBuilder32 || (personality == bpDelphi32 && HasCommandLineTool(clDcc32));
    case brBorlandDevStudio:
      break;
  }
  auto listed = [&](std::string_view name) { return !ReadSetting("Personalities", name).empty(); };
  switch (personality) {
    case bpBCBuilder32:
      return listed("BCB");
    case bpDelphi32:
      // Either sign is enough: an IDE without the registry entry still counts when its compiler is
      // there.
      return listed("Delphi.Win32") || HasCommandLineTool(clDcc32);
    case bpDelphi64:
      return HasCommandLineTool(clDcc64);
    case bpDelphiOSX32:
      return HasCommandLineTool(clDccOSX32);
    case bpBCBuilder64:
      return HasCommandLineTool(clBcc64);
    case bpCSBuilder32:
      return listed("C#Builder");
    case bpDelphiNet32:
      return listed("Delphi.NET") || listed("Delphi8");
    case bpDelphiNet64:
      // The registry entries are the same as for the 32-bit personality; only the version, 5 or
      // later, tells them apart.
      return IDEVersionNumber() > 4 && (listed("Delphi.NET") || listed("Delphi8"));
    default:
      return false;
  }
}

// The new list is built aside and moved in at the end, so an exception on the way leaves the old
// list in place and still stale, and the next call tries again. The returned reference stays
// valid, but strings taken from it do not survive a reload.
const RegisteredPackages& TJclBorRADToolInstallation::IdePackages() {
  if (!ide_packages_stale_) return ide_packages_;
  constexpr std::string_view kSection = "Known Packages";
  std::vector<std::string> names = config_data_.ValueNames(kSection);
  // An entry with an empty name, as a key's default value has, names no package file.
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  // The order is that of the names as stored, before expansion, so a package under "$(BDS)" sorts
  // by the dollar sign and not by its real folder. Names that compare equal keep the order in
  // which they were read.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  // Any $(Platform) in a package name therefore expands to Win32.
  const VariableExpander variables = Variables(bpWin32);
  RegisteredPackages packages;
  for (const std::string& name : names) {
    packages.file_names_.push_back(variables.Expand(name));
    packages.descriptions_.push_back(config_data_.ReadString(kSection, name));
  }
  ide_packages_ = std::move(packages);
  ide_packages_stale_ = false;
  return ide_packages_;
}

// For the names in OwnVariables the value is settled before it is added: the first non-empty one
// from the IDE's settings, then from rsvars.bat, then the derived folder. With BDS set to an empty
// text in the settings and to C:\Studio in rsvars.bat, BDS becomes C:\Studio.
VariableExpander TJclBorRADToolInstallation::Variables(TJclBDSPlatform platform) const {
  constexpr std::string_view kSection = "Environment Variables";
  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string& name : config_data_.ValueNames(kSection)) {
    settings.emplace_back(name, config_data_.ReadString(kSection, name));
  }
  const auto file_variables = RsVars();
  // The order is the precedence that set_value follows: settings before rsvars.bat. The pointers
  // refer to the two local lists, which must stay unchanged while they are in use.
  const std::array<const std::vector<std::pair<std::string, std::string>>*, 2> sources = {&settings,
                                                                                          &file_variables};
  auto set_value = [&](std::string_view name) {
    for (const auto* source : sources) {
      for (const auto& [set_name, value] : *source) {
        if (!value.empty() && SameText(set_name, name)) return value;
      }
    }
    return std::string();
  };

  VariableExpander expander;
  expander.Add("Platform", kPlatformNames[platform]);
  for (const auto& [name, derived] : OwnVariables()) {
    const std::string value = set_value(name);
    expander.Add(name, value.empty() ? derived : value);
  }
  for (const auto* source : sources) {
    for (const auto& [name, value] : *source) expander.Add(name, value);
  }
  return expander;
}

// Both names stand for the same root. The trailing delimiter is taken off so that "$(DELPHI)\Lib"
// does not expand to a doubled one.
std::vector<std::pair<std::string, std::string>> TJclBorRADToolInstallation::OwnVariables() const {
  const std::string root = ExcludeTrailingPathDelimiter(RootDir());
  return {{"DELPHI", root}, {"BCB", root}};
}

std::vector<std::pair<std::string, std::string>> TJclBorRADToolInstallation::RsVars() const { return {}; }

bool TJclBorRADToolInstallation::IsValid() const {
  // The key can outlive the program it describes, so the executable must exist as well.
  return !RootDir().empty() && FileExists(IdeExeFileName());
}

void TJclBorRADToolInstallation::WriteOutput(const std::string& line) const {
  // Calling an empty std::function throws, so without a handler the line is dropped.
  if (output_callback_) output_callback_(line);
}

TJclBDSInstallation::TJclBDSInstallation(Registry& registry, std::string base_key, std::string version_key)
    : TJclBorRADToolInstallation(registry, brBorlandDevStudio, std::move(base_key), std::move(version_key)) {}

// The vendor folder follows from the number, the last folder from the full key name: for "19.0"
// the path ends in Embarcadero\BDS\19.0\EnvOptions.proj.
std::string TJclBDSInstallation::EnvOptionsFileName() const {
  const std::string base = IncludeTrailingPathDelimiter(GetKnownFolder(KnownFolder::ApplicationData));
  return base + BdsVendorFolder(IDEVersionNumber()) + PathDelim + "BDS" + PathDelim + VersionKeyName() +
         PathDelim + "EnvOptions.proj";
}

std::string TJclBDSInstallation::RsVarsFileName() const { return BinFolderName() + "rsvars.bat"; }

// EnvOptions.proj belongs to the current user, so the same IDE can be valid for one user and not
// for another. Versions up to 4 are accepted before either file is looked for.
bool TJclBDSInstallation::IsValid() const {
  if (!TJclBorRADToolInstallation::IsValid()) return false;
  if (IDEVersionNumber() <= 4) return true;
  return FileExists(EnvOptionsFileName()) && FileExists(RsVarsFileName());
}

std::vector<std::pair<std::string, std::string>> TJclBDSInstallation::OwnVariables() const {
  const std::string root = ExcludeTrailingPathDelimiter(RootDir());
  // An unknown root must stay empty here; otherwise BDSBIN would become "\bin", a path that looks
  // usable.
  auto below_root = [&](const char* folder) { return root.empty() ? root : root + PathDelim + folder; };
  // Delphi 2005 and 2006 keep their package outputs below the projects
  // folder; later versions derive it otherwise and do not use it there.
  std::string projects;
  if (IDEVersionNumber() <= 4) projects = FindDefaultProjectsFolder(*this, registry_).value_or("");
  // BDSCOMMONDIR and BDSUSERDIR lie outside the root folder: without a
  // setting they stay unknown.
  return {{"BDS", root},
          {"BDSBIN", below_root("bin")},
          {"BDSLIB", below_root("lib")},
          {"BDSINCLUDE", below_root("include")},
          {"BDSCOMMONDIR", {}},
          {"BDSUSERDIR", {}},
          {"BDSPROJECTSDIR", ExcludeTrailingPathDelimiter(projects)}};
}

std::vector<std::pair<std::string, std::string>> TJclBDSInstallation::RsVars() const {
  using Variables = std::vector<std::pair<std::string, std::string>>;
  // Holding the shared pointer keeps the parsed list alive while it is copied for the caller,
  // whatever the cache does with its own.
  std::shared_ptr<const Variables> variables;
  try {
    // The cache runs the parser only when it needs the content parsed, so repeated calls to
    // Variables do not parse the file each time.
    variables = rsvars_.Get(RsVarsFileName(), [](const std::string& bytes) {
      return std::make_shared<const Variables>(ParseRsVarsBytes(bytes));
    });
  } catch (const Error&) {
    return {};  // an unreadable file only adds nothing to the IDE's own settings
  }
  // A null result is taken as a file that sets no variables.
  return variables ? *variables : Variables();
}

}  // namespace quaystone
