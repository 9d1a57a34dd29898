#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// How many journals are kept whatever their age, and how long any journal is
// kept whatever their number: a journal goes only when it is neither among
// the newest kJournalsKept nor younger than kJournalDaysKept days.
constexpr int kJournalsKept = 100;
constexpr std::chrono::days kJournalDaysKept{90};

// A journal that a prune may look at: its id and whether the run ended (an
// open one, a killed run's, is never pruned: it is the one to restore).
struct JournalEntry {
  std::string id;
  bool open = false;
};

// The ids of the journals to delete, given every journal of the folder
// oldest first. Ids whose start time cannot be read are kept.
std::vector<std::string> JournalsToPrune(const std::vector<JournalEntry>& journals,
                                         std::chrono::system_clock::time_point now);

// Deletes the journals that JournalsToPrune names; a journal that cannot be
// read, or deleted, is left where it is. Never raises: a journal left behind
// costs only room.
void PruneRunJournals(const Registry& registry,
                      std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) noexcept;

}  // namespace quaystone
