#include "installations/package_source.h"

#include <deque>

#include "base/encoding.h"
#include "base/text.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

bool IsIdentifier(const PascalToken& token) { return token.kind == PascalToken::Kind::Identifier; }
bool IsSymbol(const PascalToken& token, std::string_view symbol) {
  return token.kind == PascalToken::Kind::Symbol && token.text == symbol;
}

// The active tokens of a source less its directives, with a look ahead.
class ClauseTokens {
 public:
  ClauseTokens(std::string_view source_text, const CompilerSymbols& symbols)
      : reader_(source_text, symbols) {}

  // The token ahead places after the current one; null past the end.
  const PascalToken* Peek(std::size_t ahead = 0) {
    while (ahead_.size() <= ahead) {
      PascalToken token;
      do {
        if (!reader_.Next(token)) return nullptr;
      } while (token.kind == PascalToken::Kind::Directive);
      ahead_.push_back(std::move(token));
    }
    return &ahead_[ahead];
  }
  void Skip(std::size_t count = 1) {
    ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(count));
  }

 private:
  ActivePascalTokenReader reader_;
  std::deque<PascalToken> ahead_;
};

// The names of the clause that Keyword opens, up to the ";": dotted names,
// each with an optional "in 'file'" (the contains clause names its units so).
// Nothing after the clause is read.
std::vector<std::string> ParseNameClause(std::string_view source_text, const CompilerSymbols& symbols,
                                         std::string_view keyword) {
  ClauseTokens tokens(source_text, symbols);
  while (tokens.Peek() && !(IsIdentifier(*tokens.Peek()) && SameText(tokens.Peek()->text, keyword)))
    tokens.Skip();
  std::vector<std::string> names;
  if (!tokens.Peek()) return names;
  tokens.Skip();
  while (tokens.Peek() && IsIdentifier(*tokens.Peek())) {
    std::string name = tokens.Peek()->text;
    tokens.Skip();
    while (tokens.Peek(1) && IsSymbol(*tokens.Peek(), ".") && IsIdentifier(*tokens.Peek(1))) {
      name += "." + tokens.Peek(1)->text;
      tokens.Skip(2);
    }
    names.push_back(std::move(name));
    if (tokens.Peek(1) && IsIdentifier(*tokens.Peek()) && SameText(tokens.Peek()->text, "in") &&
        tokens.Peek(1)->kind == PascalToken::Kind::String) {
      tokens.Skip(2);
    }
    if (!tokens.Peek() || !IsSymbol(*tokens.Peek(), ",")) break;
    tokens.Skip();
  }
  return names;
}

bool Contains(std::string_view line, std::string_view marker) {
  return line.find(marker) != std::string::npos;
}

// Where each character of a UTF-8 text starts, so that the description
// directive is cut by characters rather than bytes.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  return starts;
}

// The line without the 15 characters of "{$DESCRIPTION '" and the closing "'}".
std::string DescriptionFromLine(std::string_view line) {
  const std::vector<std::size_t> starts = CharacterStarts(line);
  if (starts.size() <= 17) return std::string();
  const std::size_t begin = starts[15];
  const std::size_t end = starts[starts.size() - 2];
  return std::string(line.substr(begin, end - begin));
}

}  // namespace

LibSuffix ParseLibSuffix(std::string_view source_text, const CompilerSymbols& symbols) {
  LibSuffix suffix;
  for (const PascalToken& token : ActivePascalTokens(source_text, symbols)) {
    if (token.kind != PascalToken::Kind::Directive || token.text != "LIBSUFFIX") continue;
    const std::string value = DirectiveText(token.argument);
    suffix.declared = true;
    // A quoted 'AUTO' is a suffix like any other text.
    suffix.automatic = SameText(value, "AUTO") && token.argument.front() != '\'';
    suffix.text = suffix.automatic ? std::string() : value;
  }
  return suffix;
}

std::vector<std::string> ParseRequiresClause(std::string_view source_text, const CompilerSymbols& symbols) {
  return ParseNameClause(source_text, symbols, "requires");
}

std::vector<std::string> ParseContainsClause(std::string_view source_text, const CompilerSymbols& symbols) {
  return ParseNameClause(source_text, symbols, "contains");
}

PackageHeader ParsePackageHeader(std::string_view source_text, const CompilerSymbols& symbols) {
  PackageHeader header;
  header.requires_clause = ParseRequiresClause(source_text, symbols);
  // Lines as SplitLines cuts them (CR LF, LF or a lone CR), up to the one
  // that opens the requires clause.
  std::size_t start = 0;
  while (start < source_text.size()) {
    const std::size_t found = source_text.find_first_of("\r\n", start);
    const std::size_t end = found == std::string_view::npos ? source_text.size() : found;
    const std::string_view line = source_text.substr(start, end - start);
    if (Contains(line, "{$DESCRIPTION '")) {
      header.description = DescriptionFromLine(line);
    } else if (Contains(line, "{$DESIGNONLY")) {
      header.usage = PackageSourceUsage::DesigntimeOnly;
    } else if (Contains(line, "{$RUNONLY")) {
      header.usage = PackageSourceUsage::RuntimeOnly;
    } else if (Trim(line) == "requires") {
      break;
    }
    start = end + 1;
    if (end < source_text.size() && source_text[end] == '\r' && start < source_text.size() &&
        source_text[start] == '\n')
      ++start;
  }
  return header;
}

bool HasConditionalDirective(std::string_view source_text) {
  // Every directive that opens a branch begins with IF.
  for (std::size_t at = source_text.find('$'); at != std::string_view::npos;
       at = source_text.find('$', at + 1)) {
    if (at + 2 < source_text.size() && (source_text[at + 1] == 'I' || source_text[at + 1] == 'i') &&
        (source_text[at + 2] == 'F' || source_text[at + 2] == 'f'))
      return true;
  }
  return false;
}

std::string ReadPackageSourceText(const std::string& package_file_name) {
  return DecodeSourceText(ReadFileBytes(package_file_name));
}

}  // namespace quaystone
