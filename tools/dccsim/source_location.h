#pragma once

#include <string>

namespace quaystone::dccsim {

// Where a message points: the file as the compiler names it in messages and
// a line number counted from 1.
struct SourceLocation {
  std::string file;
  int line = 0;
};

// "File.dpk(12)", the prefix of the compiler's messages.
inline std::string FormatLocation(const SourceLocation& where) {
  return where.file + "(" + std::to_string(where.line) + ")";
}

}  // namespace quaystone::dccsim
