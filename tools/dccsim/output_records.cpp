/*
 * Writes facts as lines of key and value, and reads a package's symbol text back.
 * ReadPackageSymbols relies on the layout that RecordText produces: the kind on the first line,
 * then the key as the first word of each line.
 */
#include "output_records.h"

#include <sstream>

#include "base/text.h"

namespace quaystone::dccsim {

std::string RecordText(std::string_view kind, const RecordFields& fields) {
  std::string text = std::string(kind) + "\n";
  for (const auto& [key, value] : fields) text += value.empty() ? key + "\n" : key + " " + value + "\n";
  return text;
}

PackageSymbols ReadPackageSymbols(std::string_view text) {
  PackageSymbols symbols;
  const std::vector<std::string> lines = SplitLines(text);
  // Any other first line gives empty symbols, not an error.
  if (lines.empty() || Trim(lines[0]) != "dccsim package symbols") return symbols;
  for (std::size_t index = 1; index < lines.size(); ++index) {
    std::istringstream words(lines[index]);
    std::string key;
    words >> key;
    if (key == "platform") {
      words >> symbols.platform;
    } else if (key == "contains") {
      // "contains A B" adds two entries, A and B; keys not handled here are skipped.
      for (std::string unit; words >> unit;) symbols.contains.push_back(unit);
    }
  }
  return symbols;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace quaystone::dccsim
