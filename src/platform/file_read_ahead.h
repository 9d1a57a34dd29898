#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/file_io.h"

namespace quaystone {

// Reads a list of files on a few threads of its own, in list order, while the
// owner reads them one after the other with ReadFileUnlessStamped: each file
// is opened and read once, on whichever thread comes to it first, and the
// owner's call takes what the read gave (the bytes, no file, or the error).
// Opening a file is where most of a read's time goes, above all where a
// virus scanner looks at every open. Only reads made while the object lives
// are handed over, each to the first call for its file; a file named twice
// is read ahead once.
class FileReadAhead {
 public:
  FileReadAhead(std::vector<std::string> paths, unsigned threads);
  ~FileReadAhead();
  FileReadAhead(const FileReadAhead&) = delete;
  FileReadAhead& operator=(const FileReadAhead&) = delete;

  // Waits until every file has been read ahead or taken by a caller.
  void WaitForAll();

  // The threads that a read-ahead of that many files uses: none for a list
  // too short to pay for them.
  static unsigned ThreadsFor(std::size_t files);

 private:
  friend bool TakeReadAhead(std::string_view path, std::optional<StampedFile>& file);

  enum SlotState : int { Waiting, Reading, Read, Taken };
  struct Slot {
    // Who reads the file: a thread moves it from Waiting to Reading, the
    // caller that comes first from Waiting to Taken.
    std::atomic<int> state{Waiting};
    std::optional<StampedFile> file;
    std::exception_ptr error;
  };

  void Work();
  // Whether the read of path was made ahead (or is under way, then waited for);
  // file gets its result. A file whose read has not begun is left to the caller.
  bool Take(std::string_view path, std::optional<StampedFile>& file);
  void WaitFor(const Slot& slot);

  std::vector<std::string> paths_;
  std::unique_ptr<Slot[]> slots_;
  std::unordered_map<std::string, std::size_t> index_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopping_{false};
  // Waiters wake only when someone waits: a wake-up per file costs a system
  // call each.
  std::atomic<int> waiters_{0};
  std::mutex mutex_;
  std::condition_variable read_;
  std::vector<std::thread> threads_;
};

// For ReadFileUnlessStamped: true when a live read-ahead read path, with
// file set to its result; rethrows the error that the read raised.
bool TakeReadAhead(std::string_view path, std::optional<StampedFile>& file);

// The read that ReadFileUnlessStamped makes when no read-ahead has the file.
std::optional<StampedFile> ReadStampedFileFromDisk(std::string_view path, const FileStamp* known);

}  // namespace quaystone
