#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quaystone::crashtest {

// Every file below a folder, by path relative to it, with a hash of its bytes.
// Folders themselves do not count: an empty folder left behind is no change.
struct TreeSnapshot {
  std::map<std::string, std::uint64_t> files;
};

TreeSnapshot SnapshotTree(const std::string& root);

// A temporary file of the atomic writer (".<name>.tmp-...") or the option
// file's safety copy (".bak"), which a kill may leave beside the file it was
// replacing; or a package's .cfg as a compile sets it aside
// ("<name>.cfg.aside1"), which a kill during the compile leaves there.
bool IsWriteLeftover(const std::string& relative_path);

// A file that the snapshot after a kill holds under an aside name of the
// compile ("<path>.aside1", ...) in place of its own.
bool IsSetAsideIn(const std::string& relative_path, const TreeSnapshot& after);

// Where a run may change files: below the vendor's Library folder, below a
// package output folder (a folder named Bpl or Dcp), the registry file and the
// IDEs' option files.
struct ChangeAllowance {
  std::string library_folder;  // relative to the machine root
  std::vector<std::string> settings_files;

  bool Allows(const std::string& relative_path) const;
};

// "changed: P", "removed: P", "added: P" for each file that differs between
// the snapshots and that allowed() does not accept, leftovers of writes left
// out; also listed are the leftovers found in after.
struct TreeDifference {
  std::vector<std::string> changes;
  std::vector<std::string> leftovers;
};

template <typename Allowed>
TreeDifference CompareTrees(const TreeSnapshot& before, const TreeSnapshot& after, Allowed allowed) {
  TreeDifference difference;
  for (const auto& [path, hash] : before.files) {
    const auto found = after.files.find(path);
    if (found == after.files.end()) {
      if (!allowed(path)) difference.changes.push_back("removed: " + path);
    } else if (found->second != hash && !allowed(path)) {
      difference.changes.push_back("changed: " + path);
    }
  }
  for (const auto& [path, hash] : after.files) {
    if (before.files.contains(path)) continue;
    if (IsWriteLeftover(path)) {
      difference.leftovers.push_back(path);
    } else if (!allowed(path)) {
      difference.changes.push_back("added: " + path);
    }
  }
  return difference;
}

}  // namespace quaystone::crashtest
