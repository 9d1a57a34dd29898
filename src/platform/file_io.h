#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quaystone {

// The whole content of a file; raises an Error naming the file when it cannot
// be read.
std::string ReadFileBytes(std::string_view path);

// What tells one content of a file from another without reading it: the
// file's identity (a replaced file is another), size and modification time.
// Settled when the modification time lay two seconds or more (the coarsest
// clock of a common file system) in the past when
// the stamp was taken: a file changed again within the same tick of the file
// system's clock could keep the stamp of a content that it no longer holds.
struct FileStamp {
  std::uint64_t identity = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // in the file system's own units
  // When the file's entry last changed (its permissions among it), where the
  // system tells: a file made unreadable since is opened again.
  std::int64_t status_changed = 0;
  bool settled = false;

  bool SameAs(const FileStamp& other) const {
    return identity == other.identity && size == other.size && modified == other.modified &&
           status_changed == other.status_changed;
  }
};

// A file opened once: its stamp and, unless skipped, its bytes.
struct StampedFile {
  FileStamp stamp;
  std::optional<std::string> bytes;  // empty when the stamp matched the known one
};

// Opens the file, without a look for it first, and takes its stamp from the
// open file; the bytes are read unless known is a settled stamp of the same
// content. Nothing when there is no file of that name (a folder is not a
// file); a file that exists but cannot be read raises an Error naming it.
// A file that a live FileReadAhead read gives that read's result instead.
std::optional<StampedFile> ReadFileUnlessStamped(std::string_view path, const FileStamp* known);

// Replaces the file's content so that a crash at any moment leaves either the
// old or the new content, never half of one: the bytes go to a new file beside
// it, are flushed to disk, and that file is renamed over the old one. Raises an
// Error naming the file on failure; the old file is then untouched and the new
// one removed.
void WriteFileAtomically(std::string_view path, std::string_view bytes);

// Copies the file's bytes to target, creating it or, with overwrite, replacing
// an existing file; answers whether the copy was made. Without overwrite an
// existing target stays as it is and the answer is false.
bool CopyFileBytes(std::string_view source, std::string_view target, bool overwrite);

// Tests make the next atomic write fail at one of its steps, to show that no
// step leaves the target damaged. The failure fires once, then clears. With
// only_file, the writes of other files pass.
enum class AtomicWriteStep { None, CreateTemporary, WriteContent, FlushContent, ReplaceTarget };
void FailNextAtomicWriteAt(AtomicWriteStep step, std::string_view only_file = {});

}  // namespace quaystone
