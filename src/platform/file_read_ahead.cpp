#include "platform/file_read_ahead.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quaystone {
namespace {

// The read-aheads alive now (the lists of several IDEs may be built at once).
std::mutex live_mutex;
std::vector<FileReadAhead*>& LiveReadAheads() {
  static std::vector<FileReadAhead*> live;
  return live;
}

// Below this many files the threads cost more than the opens they overlap.
constexpr std::size_t kFilesPerThread = 64;
constexpr unsigned kMostThreads = 4;

}  // namespace

FileReadAhead::FileReadAhead(std::vector<std::string> paths, unsigned threads)
    : paths_(std::move(paths)), slots_(std::make_unique<Slot[]>(paths_.size())) {
  if (threads == 0 || paths_.empty()) return;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    // A file named again is read ahead once, for its first name.
    if (!index_.try_emplace(paths_[i], i).second) slots_[i].state = Taken;
  }
  {
    const std::lock_guard lock(live_mutex);
    LiveReadAheads().push_back(this);
  }
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

FileReadAhead::~FileReadAhead() {
  {
    const std::lock_guard lock(live_mutex);
    std::vector<FileReadAhead*>& live = LiveReadAheads();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  stopping_ = true;
  for (std::thread& thread : threads_) thread.join();
}

void FileReadAhead::WaitForAll() {
  for (std::size_t i = 0; i < paths_.size() && !threads_.empty(); ++i) {
    while (slots_[i].state == Waiting || slots_[i].state == Reading) WaitFor(slots_[i]);
  }
}

unsigned FileReadAhead::ThreadsFor(std::size_t files) {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(
      std::min<std::size_t>({files / kFilesPerThread, kMostThreads, processors > 1 ? processors - 1 : 0}));
}

void FileReadAhead::Work() {
  while (!stopping_) {
    const std::size_t at = next_.fetch_add(1);
    if (at >= paths_.size()) return;
    Slot& slot = slots_[at];
    int waiting = Waiting;
    if (!slot.state.compare_exchange_strong(waiting, Reading)) continue;
    try {
      slot.file = ReadStampedFileFromDisk(paths_[at], nullptr);
    } catch (...) {
      slot.error = std::current_exception();
    }
    slot.state = Read;
    if (waiters_ > 0) {
      // Taken and given back so that a waiter between its test and its wait
      // cannot miss the wake-up.
      { const std::lock_guard lock(mutex_); }
      read_.notify_all();
    }
  }
}

void FileReadAhead::WaitFor(const Slot& slot) {
  ++waiters_;
  {
    std::unique_lock lock(mutex_);
    read_.wait_for(lock, std::chrono::milliseconds(10),
                   [&slot] { return slot.state == Read || slot.state == Taken; });
  }
  --waiters_;
}

bool FileReadAhead::Take(std::string_view path, std::optional<StampedFile>& file) {
  const auto found = index_.find(std::string(path));
  if (found == index_.end()) return false;
  Slot& slot = slots_[found->second];
  int waiting = Waiting;
  // Not begun: read by the caller now, which is sooner than waiting for a thread.
  if (slot.state.compare_exchange_strong(waiting, Taken)) return false;
  while (slot.state == Reading) WaitFor(slot);
  int read = Read;
  if (!slot.state.compare_exchange_strong(read, Taken)) return false;
  if (slot.error) std::rethrow_exception(slot.error);
  file = std::move(slot.file);
  return true;
}

bool TakeReadAhead(std::string_view path, std::optional<StampedFile>& file) {
  const std::lock_guard lock(live_mutex);
  for (FileReadAhead* read_ahead : LiveReadAheads()) {
    if (read_ahead->Take(path, file)) return true;
  }
  return false;
}

std::optional<StampedFile> ReadFileUnlessStamped(std::string_view path, const FileStamp* known) {
  std::optional<StampedFile> file;
  if (!TakeReadAhead(path, file)) return ReadStampedFileFromDisk(path, known);
  if (file && known && known->settled && known->SameAs(file->stamp)) file->bytes.reset();
  return file;
}

}  // namespace quaystone
