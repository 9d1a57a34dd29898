#include "engine/folder_copies.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

bool SameFolder(const std::string& one, const std::string& other) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(ToFsPath(one), ToFsPath(other), error);
  // A folder that cannot be told apart counts as the same one.
  return same || error;
}

// Whether each copy writes into a folder that no other copy writes into or
// lists, with its folder made.
bool FoldersApart(const std::vector<FileCopy>& copies) {
  for (const FileCopy& copy : copies) {
    if (copy.target_folder.empty() || !ForceDirectories(copy.target_folder)) return false;
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    for (std::size_t j = 0; j < copies.size(); ++j) {
      if (i != j && SameFolder(copies[i].target_folder, copies[j].target_folder)) return false;
      const std::string listed = ExtractFilePath(copies[j].source_mask);
      if (DirectoryExists(listed) && SameFolder(copies[i].target_folder, listed)) return false;
    }
  }
  return true;
}

}  // namespace

void CopyIntoFolders(const std::vector<FileCopy>& copies) {
  if (copies.size() < 2 || !FoldersApart(copies)) {
    for (const FileCopy& copy : copies) CopyFiles(copy.source_mask, copy.target_folder);
    return;
  }
  std::vector<std::exception_ptr> failures(copies.size());
  auto make = [&](std::size_t index) {
    try {
      CopyFiles(copies[index].source_mask, copies[index].target_folder);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    for (std::size_t index = 1; index < copies.size(); ++index) {
      try {
        threads.emplace_back(make, index);
      } catch (const std::system_error&) {
        make(index);  // no thread to be had: the folders are apart, so the order does not matter
      }
    }
    make(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace quaystone
