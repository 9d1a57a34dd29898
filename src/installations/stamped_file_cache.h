#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "installations/folder_looks.h"
#include "platform/file_io.h"
#include "platform/file_stamp_lookup.h"

namespace quaystone {

// Per file, what a parse made of its content, kept while the file keeps its
// stamp (identity, size, modification time): a file whose stamp is unchanged
// and settled is looked at but neither opened nor read. A stamp that has not
// settled yet, or that changed, makes the file read again; its content is
// parsed again only when it differs from the content kept. A file found
// missing is remembered as such, so that the next look for it is as cheap.
// Safe on any thread.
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
    // Within a scope of folder looks (folder_looks.h), a file found missing
    // stays missing while its folder keeps a settled stamp: no entry was
    // added to the folder since. The folder is looked at before the file, so
    // that a file created in between is seen by the look at the file.
    const FileStamp folder = FolderStampInScope(path);
    if (entry && !entry->parsed && folder.settled && folder.SameAs(entry->folder)) return nullptr;
    // A file met before is looked at first, without opening it: the open
    // and the look at the open file cost three calls to the system where the
    // look costs one. A file never met is opened at once, so that a first
    // read costs no more than it did.
    if (entry) {
      const FileStampLookup lookup = LookUpFileStamp(path);
      if (lookup.kind == FileStampLookup::Kind::NoFile || lookup.kind == FileStampLookup::Kind::Folder) {
        *entry = Entry{{}, {}, nullptr, folder};
        return nullptr;
      }
      if (lookup.kind == FileStampLookup::Kind::File && entry->parsed && entry->stamp.settled &&
          entry->stamp.SameAs(lookup.stamp)) {
        return entry->parsed;
      }
    }
    const FileStamp* known = entry && entry->parsed ? &entry->stamp : nullptr;
    std::optional<StampedFile> file = ReadFileUnlessStamped(path, known);
    if (!file) {
      if (entry) {
        *entry = Entry{{}, {}, nullptr, folder};
      } else {
        entries_.emplace(path, Entry{{}, {}, nullptr, folder});
      }
      return nullptr;
    }
    if (known && (!file->bytes || *file->bytes == entry->content)) {
      entry->stamp = file->stamp;
      return entry->parsed;
    }
    if (entry) entries_.erase(found);
    std::shared_ptr<const Parsed> parsed = parse(*file->bytes);
    entries_.insert_or_assign(path, Entry{file->stamp, std::move(*file->bytes), parsed, {}});
    return parsed;
  }

  // Whether a parse of the file is kept (whatever the file holds now).
  bool Holds(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return entries_.count(path) != 0;
  }

 private:
  // A file found missing has no parse, and the stamp of its folder as
  // looked at before (none outside a scope of folder looks).
  struct Entry {
    FileStamp stamp;
    std::string content;
    std::shared_ptr<const Parsed> parsed;
    FileStamp folder;
  };

  static FileStamp FolderStampInScope(const std::string& path) {
    if (!FolderLooks::Current()) return {};
    const FileStampLookup folder = LookUpFolderOf(path);
    return folder.kind == FileStampLookup::Kind::Folder ? folder.stamp : FileStamp{};
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quaystone
