/*
 * Expresses an install or uninstall as a flat sequence of entries (list, folder, platform) and
 * applies single entries to an IDE. The two builders only compute entries and change nothing.
 * PathEntriesPresent narrows such a sequence to what the IDE holds, working on copies of its
 * lists, while AddPathEntry and RemovePathEntry edit the IDE through one shared switch. Both
 * builders use the same test for the C++ lists.
 */
#include "engine/library_path_entries.h"

#include <map>
#include <utility>

#include "base/error.h"
#include "engine/dx_installer.h"
#include "installations/path_list.h"

namespace quaystone {
namespace {

// Only where the C++Builder personality covers the platform: the IDE refuses
// the C++ paths of a platform it cannot build for, which would end the run.
bool CppListsCover(const TJclBorRADToolInstallation& IDE, TJclBDSPlatform platform) {
  // The first check also protects EditPathEntry: RadStudio throws for an IDE that AsRADStudio
  // turns down, so the builders must make no C++ entry for one.
  return AsRADStudio(IDE) != nullptr && IDESupportsCppBuilder(IDE) && CppBuilderCoversPlatform(IDE, platform);
}

IdeSetting CppListOf(IdeSetting list) {
  // Meant for the two plain lists only: anything other than the browsing path, a C++ list
  // included, comes out as the C++ library path.
  return list == IdeSetting::LibraryBrowsingPath ? IdeSetting::CppBrowsingPath : IdeSetting::CppLibraryPath;
}

TJclBDSInstallation& RadStudio(TJclBorRADToolInstallation& IDE) {
  // The builders make C++ entries only after CppListsCover, so a null here means that the entry
  // was put together in another way.
  TJclBDSInstallation* rad_studio = AsRADStudio(IDE);
  if (!rad_studio) throw Error("Internal error: " + IDE.Name() + " keeps no C++ path lists");
  return *rad_studio;
}

// The answers are not read: an entry that is there already, or not there to
// take out, is no failure.
void EditPathEntry(TJclBorRADToolInstallation& IDE, const LibraryPathEntry& entry, bool add) {
  const std::string& folder = entry.folder;
  const TJclBDSPlatform platform = entry.platform;
  switch (entry.list) {
    case IdeSetting::LibrarySearchPath:
      add ? IDE.AddToLibrarySearchPath(folder, platform) : IDE.RemoveFromLibrarySearchPath(folder, platform);
      return;
    case IdeSetting::LibraryBrowsingPath:
      add ? IDE.AddToLibraryBrowsingPath(folder, platform)
          : IDE.RemoveFromLibraryBrowsingPath(folder, platform);
      return;
    case IdeSetting::CppLibraryPath:
      add ? RadStudio(IDE).AddToCppLibraryPath(folder, platform)
          : RadStudio(IDE).RemoveFromCppLibraryPath(folder, platform);
      return;
    case IdeSetting::CppBrowsingPath:
      add ? RadStudio(IDE).AddToCppBrowsingPath(folder, platform)
          : RadStudio(IDE).RemoveFromCppBrowsingPath(folder, platform);
      return;
    default:
      break;
  }
  // Each of the four path lists has returned by now; only another kind of setting gets here.
  throw Error("Internal error: the " + PathListName(entry.list) + " is not a path list");
}

}  // namespace

std::vector<LibraryPathEntry> InstallPathEntries(const TJclBorRADToolInstallation& IDE,
                                                 const TDxInstallOptions& options,
                                                 const std::string& install_file_dir) {
  std::vector<LibraryPathEntry> entries;
  const bool cpp = options.Contains(dxioInstallToCppBuilder);
  // The C++ twin follows its entry directly. With Win64, the C++ option and both platforms
  // covered, the four calls below give eight entries; without the C++ option they give four.
  auto add = [&](IdeSetting list, const std::string& folder, TJclBDSPlatform platform) {
    entries.push_back({list, folder, platform});
    if (cpp && CppListsCover(IDE, platform)) entries.push_back({CppListOf(list), folder, platform});
  };
  std::vector<TJclBDSPlatform> platforms{bpWin32};
  if (options.Contains(dxioCompileWin64Library)) platforms.push_back(bpWin64);
  for (const TJclBDSPlatform platform : platforms)
    add(IdeSetting::LibrarySearchPath, TDxInstaller::GetInstallLibraryDir(install_file_dir, &IDE, platform),
        platform);
  const std::string sources = TDxInstaller::GetInstallSourcesDir(install_file_dir);
  // Without the browsing option the sources join the search path, and CppListOf then sends their
  // twin to the C++ library path instead of the C++ browsing path. This is why an uninstall has to
  // look in both.
  const IdeSetting sources_list =
      options.Contains(dxioAddBrowsingPath) ? IdeSetting::LibraryBrowsingPath : IdeSetting::LibrarySearchPath;
  for (const TJclBDSPlatform platform : platforms) add(sources_list, sources, platform);
  return entries;
}

std::vector<LibraryPathEntry> UninstallPathEntries(const TJclBorRADToolInstallation& IDE,
                                                   const std::string& install_dir) {
  std::vector<LibraryPathEntry> entries;
  const std::string sources = TDxInstaller::GetInstallSourcesDir(install_dir);
  std::vector<TJclBDSPlatform> platforms{bpWin32};
  // What the IDE supports decides here, not an option, since the options of the install are not
  // known. An entry that was never added does no harm, as its removal simply finds nothing.
  if (IDESupportsWin64(IDE)) platforms.push_back(bpWin64);
  for (const TJclBDSPlatform platform : platforms) {
    const std::string library = TDxInstaller::GetInstallLibraryDir(install_dir, &IDE, platform);
    // The sources leave both lists, whichever the install used.
    entries.push_back({IdeSetting::LibrarySearchPath, library, platform});
    entries.push_back({IdeSetting::LibrarySearchPath, sources, platform});
    entries.push_back({IdeSetting::LibraryBrowsingPath, sources, platform});
    // Asked per platform, so that the C++ lists of one can be left out while those of the other
    // are cleaned. Each platform gives three entries, or six where C++ covers it: at most twelve
    // in all.
    if (!CppListsCover(IDE, platform)) continue;
    entries.push_back({IdeSetting::CppLibraryPath, library, platform});
    entries.push_back({IdeSetting::CppLibraryPath, sources, platform});
    entries.push_back({IdeSetting::CppBrowsingPath, sources, platform});
  }
  return entries;
}

std::vector<LibraryPathEntry> PathEntriesPresent(const TJclBorRADToolInstallation& IDE,
                                                 const std::vector<LibraryPathEntry>& entries) {
  // Copies of the lists, each read once. Finding an entry takes it out of the copy, so a folder
  // that stands once in a list but is named by two entries is reported for the first alone. The
  // IDE's own lists stay as they are.
  std::map<std::pair<IdeSetting, TJclBDSPlatform>, std::string> lists;
  std::vector<LibraryPathEntry> present;
  for (const LibraryPathEntry& entry : entries) {
    const auto key = std::pair(entry.list, entry.platform);
    // Asks for the key and not for an empty text, because an empty list is a valid answer that
    // should not be read again.
    if (!lists.contains(key)) lists[key] = IDE.ReadPathList(entry.list, entry.platform);
    // Found as the removal finds it: once per entry, variables expanded.
    if (RemoveFromPathList(lists[key], entry.folder, IDE.Variables(entry.platform))) present.push_back(entry);
  }
  return present;
}

void AddPathEntry(TJclBorRADToolInstallation& IDE, const LibraryPathEntry& entry) {
  EditPathEntry(IDE, entry, true);
}

void RemovePathEntry(TJclBorRADToolInstallation& IDE, const LibraryPathEntry& entry) {
  EditPathEntry(IDE, entry, false);
}

std::string PathListName(IdeSetting list) {
  switch (list) {
    case IdeSetting::LibrarySearchPath:
      return "library search path";
    case IdeSetting::LibraryBrowsingPath:
      return "library browsing path";
    case IdeSetting::CppLibraryPath:
      return "C++ library path";
    case IdeSetting::CppBrowsingPath:
      return "C++ browsing path";
    default:
      break;
  }
  // Any other setting gets this name, which also ends up in the error text of EditPathEntry.
  return "output folder";
}

}  // namespace quaystone
