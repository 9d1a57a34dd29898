#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quaystone {

// The delimiter of every path that the system builds.
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

// Whether the file system finds a file under its name in other capitals
// (letters A to Z at least): Windows does, the others here do not.
#ifdef _WIN32
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// The folder part of a path, up to and including its last delimiter.
std::string ExtractFilePath(std::string_view path);
// The part after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The extension of the file name with its dot; empty when it has none.
std::string ExtractFileExt(std::string_view path);
// The path with its extension replaced by extension (which carries the dot).
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// UTF-8 strings to and from the standard library's paths, so that file names
// outside ASCII survive on every system.
std::filesystem::path ToFsPath(std::string_view utf8);
std::string FromFsPath(const std::filesystem::path& path);

// Whether the path names the same place whatever the current folder (and, on
// Windows, the current drive): "/x" elsewhere; on Windows C:\x or \\server\share,
// but not x, \x or C:x.
bool IsAbsolutePath(std::string_view path);

bool FileExists(std::string_view path);       // a file, not a folder
bool DirectoryExists(std::string_view path);  // a folder

}  // namespace quaystone
