/*
 * Reports the install status of a list of IDEs in two forms: text for a person and a JSON document
 * for a program. Both walk the same statuses in the order given and take list names from
 * PackageListName, so the two forms name a package list alike. Neither checks the disk here:
 * whether a file or folder exists comes from flags and lists already in the status.
 */
#include "cli/status_report.h"

namespace quaystone {
namespace {

// Gives one entry as the list's name, the platform in brackets, then a colon and the folder.
std::string PathEntryText(const LibraryPathEntry& entry) {
  return PathListName(entry.list) + " (" + DxIDEPlatformNames[entry.platform] + "): " + entry.folder;
}

}  // namespace

const char* PackageListName(IdeBitness ide) {
  return ide == IdeBitness::Ide64 ? "Known Packages x64" : "Known Packages";
}

void WriteStatusText(std::ostream& out, const std::vector<IndexedStatus>& statuses) {
  for (std::size_t at = 0; at < statuses.size(); ++at) {
    const IdeInstallStatus& status = statuses[at].status;
    // The blank line goes before each IDE but the first, so the text neither starts nor ends with
    // one.
    if (at > 0) out << "\n";
    out << "== " << statuses[at].index << " " << status.ide->Name() << "\n";
    if (status.Installed()) {
      out << "Installed from " << status.install_dir
          << (status.install_dir_exists ? "" : " (the folder no longer exists)") << "\n";
    } else {
      out << "Not installed\n";
    }
    // With no registered package the heading itself ends in " none" and the loop below adds
    // nothing.
    out << "Registered packages:" << (status.registered.empty() ? " none" : "") << "\n";
    for (const RegisteredPackage& package : status.registered)
      out << "  " << package.bpl_file << " (" << PackageListName(package.ide) << ", " << package.component
          << ")\n";
    // The heading of the missing files is wanted once, and only if a file is missing.
    // std::exchange answers the old value while setting true, so the first missing file prints the
    // heading and later ones find the flag set.
    bool missing = false;
    for (const RegisteredPackage& package : status.registered) {
      if (package.file_exists) continue;
      if (!std::exchange(missing, true)) out << "Registered files that are missing:\n";
      out << "  " << package.bpl_file << "\n";
    }
    if (!status.stale_paths.empty()) out << "Path entries whose folder no longer exists:\n";
    for (const LibraryPathEntry& entry : status.stale_paths) out << "  " << PathEntryText(entry) << "\n";
  }
}

// Builds one object per IDE and wraps the array in an object under "ides", so the top level is an
// object even for an empty list, when "ides" is an empty array.
nlohmann::ordered_json StatusDocument(const std::vector<IndexedStatus>& statuses) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const IndexedStatus& indexed : statuses) {
    const IdeInstallStatus& status = indexed.status;
    nlohmann::ordered_json registered = nlohmann::ordered_json::array();
    nlohmann::ordered_json missing = nlohmann::ordered_json::array();
    for (const RegisteredPackage& package : status.registered) {
      registered.push_back({{"component", package.component},
                            {"file", package.bpl_file},
                            {"list", PackageListName(package.ide)},
                            {"file_exists", package.file_exists}});
      // A missing file appears twice in the document: in the registered packages with file_exists
      // false, and here by name alone, so that a reader can get the missing ones without
      // filtering.
      if (!package.file_exists) missing.push_back(package.bpl_file);
    }
    nlohmann::ordered_json stale = nlohmann::ordered_json::array();
    for (const LibraryPathEntry& entry : status.stale_paths) {
      stale.push_back({{"list", PathListName(entry.list)},
                       {"platform", DxIDEPlatformNames[entry.platform]},
                       {"folder", entry.folder}});
    }
    // The three arrays can be moved because each pass of the loop declares new ones. The install
    // folder is null when nothing is installed, but install_folder_exists is written in both
    // cases, so read it together with "installed".
    list.push_back({{"index", indexed.index},
                    {"name", status.ide->Name()},
                    {"installed", status.Installed()},
                    {"install_folder", status.Installed() ? nlohmann::ordered_json(status.install_dir)
                                                          : nlohmann::ordered_json(nullptr)},
                    {"install_folder_exists", status.install_dir_exists},
                    {"registered_packages", std::move(registered)},
                    {"missing_files", std::move(missing)},
                    {"stale_path_entries", std::move(stale)}});
  }
  return {{"ides", std::move(list)}};
}

}  // namespace quaystone
