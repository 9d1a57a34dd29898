#pragma once

#include <string>
#include <string_view>

namespace quaystone {

// The whole content of a file; raises an Error naming the file when it cannot
// be read.
std::string ReadFileBytes(std::string_view path);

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
