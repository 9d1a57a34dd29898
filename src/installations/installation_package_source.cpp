/*
 * Works out which conditional symbols a package is compiled with, and from them the file name of
 * its binary. The symbols come from three sources in order: those the compiler release defines
 * itself, those of the .dproj, and those passed as extra options to an earlier compile. That last
 * part is state in extra_defines_, so a compile has to be recorded before the name is asked for,
 * or a suffix that depends on its defines may come out differently.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "base/text.h"
#include "installations/cached_package_source.h"
#include "installations/dproj_options.h"
#include "installations/installation.h"
#include "installations/package_source.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/windows_command_line.h"

namespace quaystone {
namespace {

// Indexed by TJclBDSPlatform; the names must match those used to compose the command line, or the
// defines read here would belong to another platform than the compile's.
constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};

// Upper-casing makes spellings of one path that differ only in case share an entry.
std::pair<TJclBDSPlatform, std::string> CompileKey(TJclBDSPlatform Platform, const std::string& PackageName) {
  return {Platform, UpperCase(PackageName)};
}

// The symbols that the compiler of a release defines by itself for a target,
// made once: every package of a load asks for them.
std::shared_ptr<const CompilerSymbols> CompilerOwnSymbols(TJclBorRADToolKind kind, int version, bool win64) {
  // The lock covers both lookup and insertion, so two threads cannot build the same entry twice.
  // The result is const and shared, and can be read after the lock is released.
  static std::mutex mutex;
  static std::map<std::tuple<TJclBorRADToolKind, int, bool>, std::shared_ptr<const CompilerSymbols>> made;
  const std::lock_guard lock(mutex);
  const auto key = std::make_tuple(kind, version, win64);
  auto found = made.find(key);
  if (found == made.end()) {
    auto symbols = std::make_shared<CompilerSymbols>();
    // An unknown release is cached too, with no defines, so it is not looked up again.
    if (const std::optional<CompilerRelease> release = FindCompilerRelease(kind, version)) {
      symbols->defines = PredefinedSymbols(*release, win64);
      symbols->compiler_version = release->CompilerVersionNumber();
    }
    found = made.emplace(key, std::move(symbols)).first;
  }
  return found->second;
}

}  // namespace

std::optional<CompilerRelease> TJclBorRADToolInstallation::DelphiCompilerRelease() const {
  return FindCompilerRelease(RadToolKind(), IDEVersionNumber());
}

CompilerSymbols TJclBorRADToolInstallation::PackageCompileSymbols(const std::string& PackageName,
                                                                  TJclBDSPlatform Platform,
                                                                  bool project_file_may_exist) const {
  return *SharedPackageCompileSymbols(PackageName, Platform, project_file_may_exist);
}

// Hands out the cached object itself when nothing is added, which spares a copy per package.
// Callers that know there is no .dproj pass false and avoid the attempt to read it.
std::shared_ptr<const CompilerSymbols> TJclBorRADToolInstallation::SharedPackageCompileSymbols(
    const std::string& PackageName, TJclBDSPlatform Platform, bool project_file_may_exist) const {
  std::shared_ptr<const CompilerSymbols> own =
      CompilerOwnSymbols(RadToolKind(), IDEVersionNumber(), Platform == bpWin64);
  std::vector<std::string> added;
  const std::string project_file = ChangeFileExt(PackageName, ".dproj");
  if (const std::shared_ptr<const std::string> project =
          project_file_may_exist ? ReadCachedText(project_file) : nullptr) {
    added = ParseDprojOptions(*project, kPlatformNames[Platform], Variables(Platform), project_file).defines;
  }
  // Without a compile since the start, there is no name to upper-case.
  const auto extra =
      extra_defines_.empty() ? extra_defines_.end() : extra_defines_.find(CompileKey(Platform, PackageName));
  if (extra != extra_defines_.end()) added.insert(added.end(), extra->second.begin(), extra->second.end());
  if (added.empty()) return own;
  // Extended in a copy, because the cached set is shared by the other packages of the same
  // release.
  auto symbols = std::make_shared<CompilerSymbols>(*own);
  symbols->defines.insert(symbols->defines.end(), added.begin(), added.end());
  return symbols;
}

// The suffix may sit behind conditionals in the source, so it is evaluated with the symbols of
// this platform. A declared suffix of "290" turns Foo.dpk into Foo290.bpl; a source that cannot be
// read gives Foo.bpl.
std::string TJclBorRADToolInstallation::PackageBinaryFileName(const std::string& PackageName,
                                                              const std::string& BPLPath,
                                                              TJclBDSPlatform Platform) const {
  std::string suffix;
  if (const std::shared_ptr<const CachedPackageSource> source = ReadCachedPackageSource(PackageName)) {
    const LibSuffix declared = source->Suffix(PackageCompileSymbols(PackageName, Platform));
    const std::optional<CompilerRelease> release = DelphiCompilerRelease();
    // An automatic suffix is the release's package version, or empty when the release is unknown.
    suffix = !declared.automatic ? declared.text : release ? release->package_version : std::string();
  }
  return IncludeTrailingPathDelimiter(BPLPath) + ChangeFileExt(ExtractFileName(PackageName), "") + suffix +
         ".bpl";
}

void TJclBorRADToolInstallation::RememberExtraDefines(const std::string& PackageName,
                                                      TJclBDSPlatform Platform,
                                                      const std::string& ExtraOptions) {
  AdoptDelphiPackageCompile(PackageName, Platform, ExtraDefinesOf(ExtraOptions));
}

void TJclBorRADToolInstallation::AdoptDelphiPackageCompile(const std::string& PackageName,
                                                           TJclBDSPlatform Platform,
                                                           std::vector<std::string> extra_defines) {
  // Replaces what an earlier compile left, even with an empty list, so that defines no longer
  // passed do not linger.
  extra_defines_[CompileKey(Platform, PackageName)] = std::move(extra_defines);
}

std::vector<std::string> TJclBorRADToolInstallation::ExtraDefinesOf(const std::string& ExtraOptions) {
  std::vector<std::string> defines;
  // The program-name rule would take the first option as a program name.
  const std::vector<std::string> arguments = SplitWindowsCommandLine("dcc " + ExtraOptions);
  // Starts at 1 to skip the "dcc" put in front as the program name.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A bare -D has no name after it and is passed over.
    const bool define_switch = argument.size() > 2 && (argument[0] == '-' || argument[0] == '/') &&
                               (argument[1] == 'D' || argument[1] == 'd');
    if (!define_switch) continue;
    std::size_t start = 2;
    // For "-DA;B;" start is 2, then 4, then 6, which yields A and B; the empty rest after the last
    // semicolon is dropped. Clamping end to the size keeps end + 1 from wrapping around when no
    // semicolon is left.
    while (start <= argument.size()) {
      const std::size_t end = std::min(argument.find(';', start), argument.size());
      if (end > start) defines.push_back(argument.substr(start, end - start));
      start = end + 1;
    }
  }
  return defines;
}

}  // namespace quaystone
