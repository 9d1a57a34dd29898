/*
 * Records a folder tree as a map from relative path to hash, and classifies the paths in which two
 * such maps may differ. CompareTrees puts a new file through the leftover test before it asks
 * whether the change is allowed, so a leftover is listed even in a folder where changes are
 * accepted. Paths are relative and use '/', which the name and folder tests rely on.
 */
#include "tree_snapshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "base/error.h"
#include "base/text.h"

namespace quaystone::crashtest {
namespace {

namespace fs = std::filesystem;

// FNV-1a: a changed byte changes the hash; no attacker picks these files.
std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    // Where char is signed, a byte above 127 would otherwise be widened as a negative number and
    // flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw Error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::string_view FileName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Symbolic links are recorded as links and not followed, even when they lead to a folder.
TreeSnapshot SnapshotTree(const std::string& root) {
  TreeSnapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& entry = *it;
    // The run journals beside the registry file record settings but hold none.
    if (entry.is_directory() && !entry.is_symlink() && entry.path().extension() == ".journal") {
      // Has to happen before the iterator moves on, as that is when it would enter the folder.
      it.disable_recursion_pending();
      continue;
    }
    if (entry.is_directory() && !entry.is_symlink()) continue;
    // The registry's lock files hold no settings; they stay once a run has taken them.
    if (entry.path().extension() == ".lock") continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    // Hashing the target's path shows a link that was redirected, and a link whose target does not
    // exist raises no Error.
    snapshot.files[relative] = entry.is_symlink()
                                   ? HashBytes("link:" + fs::read_symlink(entry.path()).string())
                                   : HashBytes(ReadWholeFile(entry.path()));
  }
  return snapshot;
}

namespace {

// "<file>.aside" and digits.
bool IsAsideNameOf(std::string_view path, std::string_view file) {
  if (!path.starts_with(file)) return false;
  path.remove_prefix(file.size());
  if (!path.starts_with(".aside")) return false;
  // 6 is the length of ".aside". At least one digit must follow and nothing else, so ".aside1"
  // passes while ".aside" and ".aside1b" do not.
  path.remove_prefix(6);
  return !path.empty() && path.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool IsWriteLeftover(const std::string& relative_path) {
  const std::string_view name = FileName(relative_path);
  if (const std::size_t cfg = name.rfind(".cfg.aside"); cfg != std::string_view::npos) {
    // Adding 4 keeps ".cfg" in the file's own name: in "Pkg.cfg.aside1" the match is at 3, and the
    // first 7 characters give "Pkg.cfg".
    return IsAsideNameOf(name, name.substr(0, cfg + 4));
  }
  return (name.starts_with(".") && name.find(".tmp-") != std::string_view::npos) || name.ends_with(".bak");
}

bool IsSetAsideIn(const std::string& relative_path, const TreeSnapshot& after) {
  // The map is sorted, so the first path not less than "<path>.aside" is where names with that
  // beginning start.
  const auto first = after.files.lower_bound(relative_path + ".aside");
  return first != after.files.end() && IsAsideNameOf(first->first, relative_path);
}

bool ChangeAllowance::Allows(const std::string& relative_path) const {
  // The added slash keeps a sibling such as "Library2" from passing as "Library".
  if (relative_path.starts_with(library_folder + "/")) return true;
  for (const std::string& file : settings_files) {
    if (relative_path == file) return true;
  }
  std::string_view rest = relative_path;
  // Looks at each folder of the path in turn but not at the file name, which has no slash after
  // it: "Out/Bpl/x.bpl" is allowed, a plain file "Out/Bpl" is not.
  for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string_view folder = rest.substr(0, slash);
    if (SameText(folder, "Bpl") || SameText(folder, "Dcp")) return true;
    rest.remove_prefix(slash + 1);
  }
  return false;
}

}  // namespace quaystone::crashtest
