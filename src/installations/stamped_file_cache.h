#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/file_io.h"

namespace quaystone {

// Per file, what a parse made of its content, kept while the file keeps its
// stamp (identity, size, modification time): a file whose stamp is unchanged
// and settled is opened but not read. A stamp that has not settled yet, or
// that changed, makes the file read again; its content is parsed again only
// when it differs from the content kept. Safe on any thread.
template <typename Parsed>
class StampedFileCache {
 public:
  // The parse of the file's content, parse(content) making it (as a shared
  // pointer); null when there is no file of that name. A file that cannot be
  // read raises an Error naming it; so does parse, and the cache then keeps
  // nothing for the file.
  template <typename Parse>
  std::shared_ptr<const Parsed> Get(const std::string& path, Parse parse) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(path);
    Entry* entry = found == entries_.end() ? nullptr : &found->second;
    std::optional<StampedFile> file = ReadFileUnlessStamped(path, entry ? &entry->stamp : nullptr);
    if (!file) {
      if (entry) entries_.erase(found);
      return nullptr;
    }
    if (entry && (!file->bytes || *file->bytes == entry->content)) {
      entry->stamp = file->stamp;
      return entry->parsed;
    }
    if (entry) entries_.erase(found);
    std::shared_ptr<const Parsed> parsed = parse(*file->bytes);
    entries_[path] = Entry{file->stamp, std::move(*file->bytes), parsed};
    return parsed;
  }

  // Whether a parse of the file is kept (whatever the file holds now).
  bool Holds(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return entries_.count(path) != 0;
  }

 private:
  struct Entry {
    FileStamp stamp;
    std::string content;
    std::shared_ptr<const Parsed> parsed;
  };

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace quaystone
