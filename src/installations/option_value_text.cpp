#include "installations/option_value_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quaystone {
namespace {

// One piece of the content: a character (or line end, or entity) of a text
// run, a CDATA section, a comment or processing instruction, or a run of
// blanks between markup, which a reader drops.
struct Unit {
  enum Kind { Data, Separator, Markup, Blanks };
  Kind kind = Data;
  std::string_view raw;
  std::string decoded;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Utf8Of(std::uint32_t code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

// The character of a predefined or numeric entity ("lt", "#59", "#x3B");
// nullopt for any other name, which a reader leaves as written.
std::optional<std::string> EntityText(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "apos") return "'";
  if (name == "quot") return "\"";
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  std::uint32_t code = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  if (code == 0 || code > 0x10FFFF) return std::nullopt;
  return Utf8Of(code);
}

std::string WithLineFeeds(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
      continue;
    }
    result += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return result;
}

void AddTextRun(std::string_view run, std::vector<Unit>& units) {
  if (std::all_of(run.begin(), run.end(), IsBlank)) {
    units.push_back({Unit::Blanks, run, ""});
    return;
  }
  for (std::size_t i = 0; i < run.size();) {
    std::size_t length = 1;
    std::string decoded(1, run[i]);
    Unit::Kind kind = run[i] == ';' ? Unit::Separator : Unit::Data;
    if (run[i] == '\r') {
      if (i + 1 < run.size() && run[i + 1] == '\n') length = 2;
      decoded = "\n";
    } else if (run[i] == '&') {
      const std::size_t end = run.find(';', i);
      if (end != std::string_view::npos && end - i <= 10) {
        if (auto text = EntityText(run.substr(i + 1, end - i - 1))) {
          length = end + 1 - i;
          decoded = std::move(*text);
        }
      }
    }
    units.push_back({kind, run.substr(i, length), std::move(decoded)});
    i += length;
  }
}

std::optional<std::vector<Unit>> Units(std::string_view content) {
  std::vector<Unit> units;
  for (std::size_t pos = 0; pos < content.size();) {
    if (content[pos] != '<') {
      const std::size_t end = std::min(content.find('<', pos), content.size());
      AddTextRun(content.substr(pos, end - pos), units);
      pos = end;
      continue;
    }
    const std::string_view rest = content.substr(pos);
    std::string_view closing;
    Unit::Kind kind = Unit::Markup;
    std::size_t inner = 2;  // where the markup's own text starts
    if (rest.starts_with("<!--")) {
      closing = "-->";
      inner = 4;
    } else if (rest.starts_with("<![CDATA[")) {
      closing = "]]>";
      kind = Unit::Data;
      inner = 9;
    } else if (rest.starts_with("<?")) {
      closing = "?>";
    } else {
      return std::nullopt;  // an element: not a value of text
    }
    const std::size_t found = rest.find(closing, inner);
    if (found == std::string_view::npos) return std::nullopt;
    const std::string_view raw = rest.substr(0, found + closing.size());
    units.push_back({kind, raw, kind == Unit::Data ? WithLineFeeds(rest.substr(inner, found - inner)) : ""});
    pos += raw.size();
  }
  return units;
}

std::vector<std::string> SplitEntries(std::string_view list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (std::size_t end; (end = list.find(';', start)) != std::string_view::npos; start = end + 1) {
    entries.emplace_back(list.substr(start, end - start));
  }
  entries.emplace_back(list.substr(start));
  return entries;
}

// The content between two plain ";" of the content: its bytes, the entries
// its text holds (more than one where a ";" stands in CDATA or an entity), and
// its comments.
struct Piece {
  std::string raw;
  std::string decoded;
  std::string markup;
  std::size_t first_entry = 0;
  std::size_t entry_count = 0;
};

std::vector<Piece> Pieces(const std::vector<Unit>& units) {
  std::vector<Piece> pieces(1);
  for (const Unit& unit : units) {
    if (unit.kind == Unit::Separator) {
      pieces.emplace_back();
      continue;
    }
    pieces.back().raw += unit.raw;
    pieces.back().decoded += unit.decoded;
    if (unit.kind == Unit::Markup) pieces.back().markup += unit.raw;
  }
  std::size_t entry = 0;
  for (Piece& piece : pieces) {
    piece.first_entry = entry;
    piece.entry_count = SplitEntries(piece.decoded).size();
    entry += piece.entry_count;
  }
  return pieces;
}

enum class Step { Keep, Delete, Insert };

// The longest common subsequence of two lists of entries as steps from old to
// new. The edits of a run add or remove one entry, so the common start and
// end are taken first and the table is built only for what lies between.
std::vector<Step> EditSteps(const std::vector<std::string>& old_entries,
                            const std::vector<std::string>& new_entries) {
  const std::size_t n = old_entries.size();
  const std::size_t m = new_entries.size();
  std::size_t prefix = 0;
  while (prefix < n && prefix < m && old_entries[prefix] == new_entries[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix &&
         old_entries[n - 1 - suffix] == new_entries[m - 1 - suffix]) {
    ++suffix;
  }
  std::vector<Step> steps(prefix, Step::Keep);
  const std::size_t rows = n - prefix - suffix;
  const std::size_t columns = m - prefix - suffix;
  constexpr std::size_t kMaxCells = 1 << 22;  // beyond, the middle is replaced as a whole
  if ((rows + 1) * (columns + 1) > kMaxCells) {
    steps.insert(steps.end(), rows, Step::Delete);
    steps.insert(steps.end(), columns, Step::Insert);
  } else {
    // common[i][j]: the common length of the old entries from i and the new from j.
    std::vector<std::vector<std::size_t>> common(rows + 1, std::vector<std::size_t>(columns + 1, 0));
    for (std::size_t i = rows; i-- > 0;) {
      for (std::size_t j = columns; j-- > 0;) {
        common[i][j] = old_entries[prefix + i] == new_entries[prefix + j]
                           ? common[i + 1][j + 1] + 1
                           : std::max(common[i + 1][j], common[i][j + 1]);
      }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < rows || j < columns) {
      if (i < rows && common[i + 1][j] == common[i][j]) {
        steps.push_back(Step::Delete);
        ++i;
      } else if (j < columns && common[i][j + 1] == common[i][j]) {
        steps.push_back(Step::Insert);
        ++j;
      } else {
        steps.push_back(Step::Keep);
        ++i;
        ++j;
      }
    }
  }
  steps.insert(steps.end(), suffix, Step::Keep);
  return steps;
}

std::optional<std::string> SplicedList(std::string_view content, std::string_view old_value,
                                       std::string_view new_value) {
  const auto units = Units(content);
  if (!units) return std::nullopt;
  std::string decoded;
  for (const Unit& unit : *units) decoded += unit.decoded;
  // Read otherwise than the XML reader read it: the pieces would not be the entries.
  if (decoded != old_value) return std::nullopt;
  const std::vector<Piece> pieces = Pieces(*units);

  const std::vector<std::string> old_entries = SplitEntries(old_value);
  const std::vector<std::string> new_entries = SplitEntries(new_value);
  const std::vector<Step> steps = EditSteps(old_entries, new_entries);

  // Which piece each old entry lies in, and whether a piece's entries all stay
  // side by side, so that its bytes can stand for them.
  std::vector<std::size_t> piece_of(old_entries.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (std::size_t k = 0; k < pieces[p].entry_count; ++k) piece_of[pieces[p].first_entry + k] = p;
  }
  std::vector<bool> kept(pieces.size(), false);
  for (std::size_t s = 0, i = 0; s < steps.size(); ++s) {
    if (steps[s] == Step::Insert) continue;
    const Piece& piece = pieces[piece_of[i]];
    if (i == piece.first_entry) {
      kept[piece_of[i]] = s + piece.entry_count <= steps.size() &&
                          std::all_of(steps.begin() + static_cast<std::ptrdiff_t>(s),
                                      steps.begin() + static_cast<std::ptrdiff_t>(s + piece.entry_count),
                                      [](Step step) { return step == Step::Keep; });
    }
    ++i;
  }

  std::vector<std::string> segments;
  std::string pending;  // comments of entries that went, for the next segment
  auto add = [&](std::string text) {
    segments.push_back(pending + text);
    pending.clear();
  };
  for (std::size_t s = 0, i = 0, j = 0; s < steps.size(); ++s) {
    if (steps[s] == Step::Insert) {
      add(EscapeOptionText(new_entries[j++]));
      continue;
    }
    const std::size_t p = piece_of[i];
    const bool last_of_piece = i + 1 == pieces[p].first_entry + pieces[p].entry_count;
    if (steps[s] == Step::Keep) {
      if (kept[p]) {
        if (i == pieces[p].first_entry) add(pieces[p].raw);
      } else {
        add(EscapeOptionText(new_entries[j]));
      }
      ++j;
    }
    if (last_of_piece && !kept[p]) pending += pieces[p].markup;
    ++i;
  }
  if (segments.empty()) segments.emplace_back();
  segments.back() += pending;

  std::string spliced;
  for (std::size_t k = 0; k < segments.size(); ++k) spliced += (k ? ";" : "") + segments[k];
  // What a reader takes from the result must be the new value; where the
  // pieces joined otherwise (blanks that became a run of their own), it is not.
  if (DecodeOptionContent(spliced) != new_value) return std::nullopt;
  return spliced;
}

}  // namespace

std::string EscapeOptionText(std::string_view value) {
  std::string escaped;
  // A reader drops character data of blanks alone, so such a value is written
  // as character references.
  if (!value.empty() && std::all_of(value.begin(), value.end(), IsBlank)) {
    for (const char c : value) escaped += "&#" + std::to_string(static_cast<int>(c)) + ";";
    return escaped;
  }
  for (const char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '\r':
        // A bare carriage return would be read back as a line feed.
        escaped += "&#13;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::optional<std::string> DecodeOptionContent(std::string_view content) {
  const auto units = Units(content);
  if (!units) return std::nullopt;
  std::string decoded;
  for (const Unit& unit : *units) decoded += unit.decoded;
  return decoded;
}

std::string OptionListContent(std::string_view content, std::string_view old_value,
                              std::string_view new_value) {
  if (auto spliced = SplicedList(content, old_value, new_value)) return std::move(*spliced);
  return EscapeOptionText(new_value);
}

}  // namespace quaystone
