/*
 * File helpers for the sandbox writers, which turn failures into an Error naming the path. Writing
 * and copying both create the target's parent folders first, so callers may write files in any
 * order.
 */
#include "sandbox/sandbox_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/error.h"
#include "platform/paths.h"

namespace quaystone::sandbox_detail {

// Adds a delimiter only where the path so far lacks one, so "a" and "a/" joined with "b" both give
// "a/b" where PathDelim is a slash. A part must not begin with a delimiter, or it is doubled.
std::string JoinPath(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (std::string_view part : parts) {
    if (!path.empty() && path.back() != PathDelim) path += PathDelim;
    path += part;
  }
  return path;
}

void CreateSandboxFolder(const std::string& path) {
  // A folder that already exists is not an error.
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(path), error);
  if (error) throw Error("Cannot create the folder " + path + ": " + error.message());
}

void WriteSandboxFile(const std::string& path, std::string_view bytes) {
  CreateSandboxFolder(ExtractFilePath(path));
  // Binary mode keeps the CR LF pairs as given.
  std::ofstream file(ToFsPath(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // One check after close is enough: a failed open, write or final flush leaves the stream in a
  // failed state.
  if (!file) throw Error("Cannot write the file " + path);
}

void CopySandboxFile(const std::string& from, const std::string& to) {
  CreateSandboxFolder(ExtractFilePath(to));
  std::error_code error;
  std::filesystem::copy_file(ToFsPath(from), ToFsPath(to), std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) throw Error("Cannot copy " + from + " to " + to + ": " + error.message());
}

std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace quaystone::sandbox_detail
