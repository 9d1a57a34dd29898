/*
 * Deletes old run journals in two passes. JournalsToPrune picks candidates from the ids alone, by
 * their position and by the start time that StartOf reads from the id; PruneRunJournals then opens
 * just these and removes those whose run has ended. In doubt, as with an id or a file that cannot
 * be read, the journal stays.
 */
#include "platform/run_journal_prune.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/run_journal.h"

namespace quaystone {
namespace {

// The number has to fill all count characters: in "12T4", two characters from 0 give 12, but three
// give nothing.
std::optional<int> Digits(const std::string& text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + count, value);
  if (error != std::errc() || end != first + count) return std::nullopt;
  return value;
}

// The start of the run that an id such as 20261221T085046.123Z-1234 names.
std::optional<std::chrono::system_clock::time_point> StartOf(const std::string& id) {
  using namespace std::chrono;
  const auto year = Digits(id, 0, 4);
  const auto month = Digits(id, 4, 2);
  const auto day = Digits(id, 6, 2);
  const auto hours = Digits(id, 9, 2);
  const auto minutes = Digits(id, 11, 2);
  const auto seconds = Digits(id, 13, 2);
  // id[8] is tested last because a value in seconds proves that the id has at least 15 characters.
  if (!year || !month || !day || !hours || !minutes || !seconds || id[8] != 'T') return std::nullopt;
  const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;
  return sys_days(date) + std::chrono::hours(*hours) + std::chrono::minutes(*minutes) +
         std::chrono::seconds(*seconds);
}

}  // namespace

std::vector<std::string> JournalsToPrune(const std::vector<JournalEntry>& journals,
                                         std::chrono::system_clock::time_point now) {
  std::vector<std::string> pruned;
  const std::size_t kept_by_number = static_cast<std::size_t>(kJournalsKept);
  // Also keeps the unsigned subtraction in the loop bound from wrapping round.
  if (journals.size() <= kept_by_number) return pruned;
  const auto oldest_kept_by_age = now - kJournalDaysKept;
  // The oldest come first, so of 103 journals indexes 0 to 2 are candidates and the newest 100 are
  // not looked at.
  for (std::size_t index = 0; index < journals.size() - kept_by_number; ++index) {
    const JournalEntry& journal = journals[index];
    if (journal.open) continue;
    const auto start = StartOf(journal.id);
    if (start && *start < oldest_kept_by_age) pruned.push_back(journal.id);
  }
  return pruned;
}

void PruneRunJournals(const Registry& registry, std::chrono::system_clock::time_point now) noexcept {
  try {
    std::vector<JournalEntry> journals;
    // Whether a run is open is not known yet; false lets its id through to the check of the file
    // below.
    for (std::string& id : RunJournalIds(registry)) journals.push_back({std::move(id), false});
    // Only the candidates are read, to see whether their run ended.
    for (const std::string& id : JournalsToPrune(journals, now)) {
      const std::string file = RunJournalFile(registry, id);
      try {
        if (ParseRunJournal(ReadFileBytes(file), file).Open()) continue;
      } catch (const std::exception&) {
        continue;  // not one of ours to judge
      }
      std::error_code error;
      // A failed removal lands in error instead of throwing, so the loop goes on to the next
      // journal.
      std::filesystem::remove(ToFsPath(file), error);
    }
  } catch (...) {
    // The folder cannot be listed: nothing is pruned this time.
  }
}

}  // namespace quaystone
