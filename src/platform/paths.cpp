/*
 * Splits and rebuilds paths as plain UTF-8 text, and converts to std::filesystem only where the
 * system's rules or the disk are needed. The text functions share one search for the last
 * PathDelim, which separates folder from name, and never look at the disk.
 */
#include "platform/paths.h"

#include <system_error>

namespace quaystone {
namespace {

bool IsDelimiter(char c) { return c == PathDelim; }

std::size_t LastDelimiter(std::string_view path) {
  // i stays one above the index it tests, so the unsigned counter can stop at 0 without wrapping
  // round.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsDelimiter(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  // An empty path becomes the delimiter alone.
  if (result.empty() || !IsDelimiter(result.back())) result.push_back(PathDelim);
  return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string result(path);
  // Removes one delimiter at most, and a path that is only a delimiter becomes empty.
  if (!result.empty() && IsDelimiter(result.back())) result.pop_back();
  return result;
}

std::string ExtractFilePath(std::string_view path) {
  const std::size_t at = LastDelimiter(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view path) {
  const std::size_t at = LastDelimiter(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

// The dot is sought in the name only: "a.tar.gz" gives ".gz", and a name like ".profile" is all
// extension.
std::string ExtractFileExt(std::string_view path) {
  const std::size_t at = LastDelimiter(path);
  const std::string_view name = at == std::string_view::npos ? path : path.substr(at + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const std::size_t at = LastDelimiter(path);
  const std::size_t name_start = at == std::string_view::npos ? 0 : at + 1;
  const std::size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder. With '/' as delimiter, "a.b/c" has its dot at 1 and
  // its name at 4, so the stem is all 5 characters and ".txt" gives "a.b/c.txt".
  const std::size_t stem_end = (dot == std::string_view::npos || dot < name_start) ? path.size() : dot;
  std::string result;
  result.reserve(stem_end + extension.size());
  result.append(path.substr(0, stem_end)).append(extension);
  return result;
}

std::filesystem::path ToFsPath(std::string_view utf8) {
  // Going through u8string marks the bytes as UTF-8; a path built from a plain string would be
  // read in the system's narrow encoding on Windows.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string FromFsPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool IsAbsolutePath(std::string_view path) { return !path.empty() && ToFsPath(path).is_absolute(); }

bool FileExists(std::string_view path) {
  std::error_code error;
  // The overload with an error code answers false where the other would throw, so a failed look
  // counts as no file.
  return !path.empty() && std::filesystem::is_regular_file(ToFsPath(path), error);
}

bool DirectoryExists(std::string_view path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(ToFsPath(path), error);
}

}  // namespace quaystone
