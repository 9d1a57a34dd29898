/*
 * Splits a list in one pass from left to right, with one position shared by the item loop and the
 * blank skipping.
 */
#include "catalogue/comma_text.h"

#include <algorithm>

namespace quaystone {
namespace {

// Code 0 is not a separator and stays in the item.
bool IsSeparatingBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

}  // namespace

void CommaTextToList(const std::string& Text, std::vector<std::string>& List) {
  List.clear();
  const std::size_t end = Text.size();
  std::size_t at = 0;
  auto skip_blanks = [&] {
    while (at < end && IsSeparatingBlank(Text[at])) ++at;
  };

  skip_blanks();
  while (at < end) {
    std::string item;
    if (Text[at] == '"') {
      ++at;
      // A quote that is never closed takes the rest of the text.
      while (at < end) {
        if (Text[at] != '"') {
          item.push_back(Text[at++]);
        } else if (at + 1 < end && Text[at + 1] == '"') {
          item.push_back('"');
          at += 2;
        } else {
          ++at;
          break;
        }
      }
    } else {
      while (at < end && Text[at] != ',' && !IsSeparatingBlank(Text[at])) item.push_back(Text[at++]);
    }
    List.push_back(std::move(item));

    skip_blanks();
    // The comma is optional: "a b" gives two items, and so does text directly behind a closing
    // quote.
    if (at < end && Text[at] == ',') {
      ++at;
      skip_blanks();
    }
  }
  std::erase_if(List, [](const std::string& item) { return item.empty(); });
}

}  // namespace quaystone
