#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quaystone::sandbox_detail {

// The parts joined with PathDelim.
std::string JoinPath(std::initializer_list<std::string_view> parts);

// Writes the bytes to the file, creating its missing parent folders; raises an
// Error naming the file when it cannot.
void WriteSandboxFile(const std::string& path, std::string_view bytes);

// Creates the folder with its missing parents; raises an Error naming it.
void CreateSandboxFolder(const std::string& path);

// Copies the file, keeping its permission bits, over any file of that name.
void CopySandboxFile(const std::string& from, const std::string& to);

// The lines joined with CR LF, the last one too.
std::string CrLfLines(std::initializer_list<std::string_view> lines);

}  // namespace quaystone::sandbox_detail
