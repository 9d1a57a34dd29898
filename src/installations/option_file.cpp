#include "installations/option_file.h"

#include <filesystem>
#include <system_error>

#include "base/encoding.h"
#include "base/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

}  // namespace

std::string EncodeOptionFile(const OptionFileContent& content) {
  switch (content.encoding) {
    case OptionFileEncoding::Utf8WithMark:
      return std::string(kUtf8Mark) + content.text;
    case OptionFileEncoding::Utf16LeWithMark:
      return std::string(kUtf16LeMark) + Utf8ToUtf16Le(content.text);
    case OptionFileEncoding::Utf8:
      break;
  }
  return content.text;
}

namespace {

// Removed as a link where it is one, instead of a copy writing into what it
// points at; a folder of that name stays.
void RemoveBackup(const std::string& backup) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(ToFsPath(backup), ignored)))
    std::filesystem::remove(ToFsPath(backup), ignored);
}

}  // namespace

OptionFileContent ReadOptionFile(std::string_view path) { return DecodeOptionFile(ReadFileBytes(path)); }

OptionFileContent DecodeOptionFile(std::string_view bytes) {
  const std::string_view view(bytes);
  if (view.starts_with(kUtf8Mark)) {
    return {std::string(view.substr(kUtf8Mark.size())), OptionFileEncoding::Utf8WithMark};
  }
  if (view.starts_with(kUtf16LeMark)) {
    return {Utf16LeToUtf8(view.substr(kUtf16LeMark.size())), OptionFileEncoding::Utf16LeWithMark};
  }
  // XML without a byte-order mark or declaration is UTF-8.
  return {std::string(bytes), OptionFileEncoding::Utf8};
}

void WriteOptionFile(std::string_view path, const OptionFileContent& content) {
  const std::string file(path);
  const std::string backup = file + ".bak";
  std::error_code error;
  // An earlier backup goes first; a folder of that name stays, and the copy
  // then fails on it.
  RemoveBackup(backup);
  std::filesystem::copy_file(ToFsPath(file), ToFsPath(backup),
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    // A copy cut short (a full disk) leaves part of a file, or an empty one:
    // no backup of anything, and in the way of the next.
    RemoveBackup(backup);
    throw Error("cannot back up " + file + " to " + backup + ": " + error.message());
  }
  try {
    WriteFileAtomically(file, EncodeOptionFile(content));
  } catch (const Error&) {
    // The atomic write left the old content in place, so the copy is not needed.
    std::filesystem::remove(ToFsPath(backup), error);
    throw;
  }
  std::filesystem::remove(ToFsPath(backup), error);
}

}  // namespace quaystone
