#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quaystone::dccsim {

// Every file that the simulator writes is a short text that records what was
// built: a first line naming the kind of file ("dccsim package binary",
// "dccsim package symbols", "dccsim compiled unit", "dccsim C++ header",
// "dccsim object file", "dccsim package import", "dccsim import library",
// "dccsim program"), then one line per fact: a key, a blank and the value
// (lists such as requires and contains separated by blanks; nothing after the
// key when the value is empty). Lines end with LF.
using RecordFields = std::vector<std::pair<std::string, std::string>>;

std::string RecordText(std::string_view kind, const RecordFields& fields);

// What a package's .dcp tells a later compile that requires the package. A
// .dcp that was not written by the simulator tells nothing.
struct PackageSymbols {
  std::string platform;  // empty when the file does not say
  std::vector<std::string> contains;
};

PackageSymbols ReadPackageSymbols(std::string_view text);

// The blank-separated words of a list value.
std::string JoinWords(const std::vector<std::string>& words);

}  // namespace quaystone::dccsim
