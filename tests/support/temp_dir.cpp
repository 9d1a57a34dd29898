/*
 * Gives tests a scratch folder with a random name and helpers that write and read whole files as
 * raw bytes. The constructor creates the folder and keeps its path in path_, and the destructor
 * walks that path and deletes what the test left there. The file helpers throw when a file cannot
 * be opened, so a broken setup stops the test instead of showing up as empty content.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/paths.h"

namespace quaystone::testing {

TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("quaystone-test-" + std::to_string(random()));
    // create_directory returns false when the name already exists, so a folder left by another run
    // leads to a new random number, not to sharing it.
    if (std::filesystem::create_directory(candidate)) {
      path_ = FromFsPath(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary test folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make everything writable again so that tests may leave read-only entries.
  for (auto it = std::filesystem::recursive_directory_iterator(ToFsPath(path_), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // permissions() follows links, so a link is skipped to keep its target, perhaps outside the
    // folder, as it was.
    if (!it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(ToFsPath(path_), ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
  std::string result = path_ + PathDelim;
  for (char c : relative) result.push_back(c == '/' ? PathDelim : c);
  return result;
}

void WriteFile(std::string_view path, std::string_view bytes) {
  const auto fs_path = ToFsPath(path);
  if (fs_path.has_parent_path()) std::filesystem::create_directories(fs_path.parent_path());
  std::ofstream out(fs_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file " + std::string(path));
}

std::string ReadFile(std::string_view path) {
  std::ifstream in(ToFsPath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file " + std::string(path));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quaystone::testing
