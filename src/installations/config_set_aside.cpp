#include "installations/config_set_aside.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/file_move.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kAsideMark = ".aside";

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

void Note(const SetAsideNote& note, const std::string& line) {
  if (note) note(line);
}

// The number of an aside name of file_name ("X.cfg.aside3" gives 3); 0 for
// any other name.
unsigned long AsideNumber(const std::string& file_name, const std::string& candidate) {
  const std::string prefix = ExtractFileName(file_name) + std::string(kAsideMark);
  const std::string name = ExtractFileName(candidate);
  if (name.size() <= prefix.size() || !name.starts_with(prefix)) return 0;
  const std::string digits = name.substr(prefix.size());
  if (digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return 0;
  }
  return std::stoul(digits);
}

// The copies of file_name that earlier set-asides left beside it, in the
// order they were made: the last is the file as it was set aside most recently.
std::vector<std::string> Leftovers(const std::string& file_name) {
  std::vector<std::pair<unsigned long, std::string>> found;
  std::error_code error;
  const std::filesystem::path folder = ToFsPath(file_name).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string candidate = FromFsPath(entry.path());
    const unsigned long number = AsideNumber(file_name, candidate);
    if (number > 0 && entry.is_regular_file(error)) found.emplace_back(number, candidate);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [number, name] : found) names.push_back(std::move(name));
  return names;
}

// A run that ended during a compile left the file aside: the most recent
// copy goes back, unless a file of that name has been written since.
void PutBackLeftovers(const std::string& file_name, const SetAsideNote& note) {
  std::vector<std::string> leftovers = Leftovers(file_name);
  if (!leftovers.empty() && !FileExists(file_name) && MoveFileNoReplace(leftovers.back(), file_name)) {
    Note(note, "Put back " + file_name + " from " + leftovers.back() +
                   ", where a compile that did not end had set it aside");
    leftovers.pop_back();
  }
  for (const std::string& leftover : leftovers) {
    Note(note, "Left " + leftover + " as it is: a compile that did not end set it aside, and " + file_name +
                   " has been written since");
  }
}

std::string MoveAside(const std::string& file_name) {
  if (!FileExists(file_name)) return {};
  std::string aside_name;
  for (int attempt = 1; aside_name.empty(); ++attempt) {
    const std::string candidate = file_name + std::string(kAsideMark) + std::to_string(attempt);
    if (!std::filesystem::exists(ToFsPath(candidate))) aside_name = candidate;
  }
  std::error_code error;
  std::filesystem::rename(ToFsPath(file_name), ToFsPath(aside_name), error);
  if (error) throw Error("Cannot set aside " + file_name + " during the compile: " + error.message());
  return aside_name;
}

}  // namespace

SharedSetAside::SharedSetAside(std::string file_name, SetAsideNote note)
    : file_name_(std::move(file_name)), note_(std::move(note)) {
  const std::lock_guard lock(SetAsideMutex());
  auto& entries = SetAsideEntries();
  const auto found = entries.find(file_name_);
  if (found != entries.end()) {
    ++found->second.holders;
  } else {
    // No holder in this process: any aside copy is from a run that is gone.
    PutBackLeftovers(file_name_, note_);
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
  if (MoveFileNoReplace(aside, file_name_)) return;
  Note(note_, "Left " + aside + " as it is: " + file_name_ + " was written during the compile");
}

}  // namespace quaystone
