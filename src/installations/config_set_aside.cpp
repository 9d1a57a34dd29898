#include "installations/config_set_aside.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/error.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

struct SetAsideEntry {
  int holders = 0;
  std::string aside_name;  // empty when there was no file to move
};

std::mutex& SetAsideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, SetAsideEntry>& SetAsideEntries() {
  static std::map<std::string, SetAsideEntry> entries;
  return entries;
}

std::string MoveAside(const std::string& file_name) {
  if (!FileExists(file_name)) return {};
  std::string aside_name;
  for (int attempt = 1; aside_name.empty(); ++attempt) {
    const std::string candidate = file_name + ".aside" + std::to_string(attempt);
    if (!std::filesystem::exists(ToFsPath(candidate))) aside_name = candidate;
  }
  std::error_code error;
  std::filesystem::rename(ToFsPath(file_name), ToFsPath(aside_name), error);
  if (error) throw Error("Cannot set aside " + file_name + " during the compile: " + error.message());
  return aside_name;
}

}  // namespace

SharedSetAside::SharedSetAside(std::string file_name) : file_name_(std::move(file_name)) {
  const std::lock_guard lock(SetAsideMutex());
  auto& entries = SetAsideEntries();
  const auto found = entries.find(file_name_);
  if (found != entries.end()) {
    ++found->second.holders;
  } else {
    std::string aside_name = MoveAside(file_name_);  // may raise: then nothing is held
    entries[file_name_] = {1, std::move(aside_name)};
  }
  held_ = true;
}

SharedSetAside::~SharedSetAside() {
  try {
    Restore();
  } catch (const Error&) {
    // An exception is already on its way; the file stays under its aside name.
  }
}

void SharedSetAside::Restore() {
  if (!std::exchange(held_, false)) return;
  const std::lock_guard lock(SetAsideMutex());
  auto& entries = SetAsideEntries();
  const auto found = entries.find(file_name_);
  if (found == entries.end() || --found->second.holders > 0) return;
  const std::string aside = found->second.aside_name;
  entries.erase(found);
  if (aside.empty()) return;
  std::error_code error;
  std::filesystem::rename(ToFsPath(aside), ToFsPath(file_name_), error);
  if (error) throw Error("Cannot put " + aside + " back as " + file_name_ + ": " + error.message());
}

}  // namespace quaystone
