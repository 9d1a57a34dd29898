#pragma once

#include <string_view>

#include "platform/file_io.h"

namespace quaystone {

// What a look at a file's entry, without opening the file, tells of it.
struct FileStampLookup {
  enum class Kind {
    NoFile,   // no entry of that name, or one that is neither a regular file nor a folder
    File,     // a regular file, with its stamp
    Folder,   // a folder, with its stamp (which changes when an entry is added, removed or renamed)
    Unknown,  // the look failed otherwise: opening the file tells why
  };
  Kind kind = Kind::Unknown;
  FileStamp stamp;

  static FileStampLookup NoFile() { return {Kind::NoFile, {}}; }
  static FileStampLookup File(const FileStamp& stamp) { return {Kind::File, stamp}; }
  static FileStampLookup Folder(const FileStamp& stamp) { return {Kind::Folder, stamp}; }
};

// The stamp of the file or folder at path (a file's as ReadFileUnlessStamped
// takes it) from its entry alone: one call to the system where opening, looking and closing
// take three, for a reader that only needs to know whether a file it read
// before may have changed.
FileStampLookup LookUpFileStamp(std::string_view path);

}  // namespace quaystone
