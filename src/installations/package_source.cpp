#include "installations/package_source.h"

#include "base/encoding.h"
#include "base/text.h"
#include "platform/file_io.h"

namespace quaystone {
namespace {

bool IsIdentifier(const PascalToken& token) { return token.kind == PascalToken::Kind::Identifier; }
bool IsSymbol(const PascalToken& token, std::string_view symbol) {
  return token.kind == PascalToken::Kind::Symbol && token.text == symbol;
}

// The names of the clause that Keyword opens, up to the ";": dotted names,
// each with an optional "in 'file'" (the contains clause names its units so).
std::vector<std::string> ParseNameClause(const std::vector<PascalToken>& tokens, std::string_view keyword) {
  std::size_t at = 0;
  while (at < tokens.size() && !(IsIdentifier(tokens[at]) && SameText(tokens[at].text, keyword))) ++at;
  std::vector<std::string> names;
  if (at == tokens.size()) return names;
  ++at;
  while (at < tokens.size() && IsIdentifier(tokens[at])) {
    std::string name = tokens[at++].text;
    while (at + 1 < tokens.size() && IsSymbol(tokens[at], ".") && IsIdentifier(tokens[at + 1])) {
      name += "." + tokens[at + 1].text;
      at += 2;
    }
    names.push_back(std::move(name));
    if (at + 1 < tokens.size() && IsIdentifier(tokens[at]) && SameText(tokens[at].text, "in") &&
        tokens[at + 1].kind == PascalToken::Kind::String) {
      at += 2;
    }
    if (at >= tokens.size() || !IsSymbol(tokens[at], ",")) break;
    ++at;
  }
  return names;
}

// The tokens that the clauses are read from: those the compiler sees, without directives.
std::vector<PascalToken> ClauseTokens(std::string_view source_text, const CompilerSymbols& symbols) {
  std::vector<PascalToken> tokens = ActivePascalTokens(source_text, symbols);
  std::erase_if(tokens, [](const PascalToken& token) { return token.kind == PascalToken::Kind::Directive; });
  return tokens;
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
  return ParseNameClause(ClauseTokens(source_text, symbols), "requires");
}

std::vector<std::string> ParseContainsClause(std::string_view source_text, const CompilerSymbols& symbols) {
  return ParseNameClause(ClauseTokens(source_text, symbols), "contains");
}

PackageClauses ParsePackageClauses(std::string_view source_text, const CompilerSymbols& symbols) {
  const std::vector<PascalToken> tokens = ClauseTokens(source_text, symbols);
  return PackageClauses{ParseNameClause(tokens, "requires"), ParseNameClause(tokens, "contains")};
}

std::string ReadPackageSourceText(const std::string& package_file_name) {
  return DecodeSourceText(ReadFileBytes(package_file_name));
}

}  // namespace quaystone
