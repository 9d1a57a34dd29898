#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone {

struct PascalToken {
  enum class Kind { Identifier, String, Number, Symbol, Directive };
  Kind kind = Kind::Symbol;
  // Identifiers and symbols as written; strings without their quotes (''
  // made one '); a directive's name in upper case ("LIBSUFFIX").
  std::string text;
  // A directive's argument, trimmed ("'250'" of {$LIBSUFFIX '250'}).
  std::string argument;
  int line = 1;
  // A string that its line ended before the closing quote.
  bool unterminated = false;
};

struct PascalTokens {
  std::vector<PascalToken> tokens;
  // The line of a comment that the text ended before it was closed; the
  // tokens stop there.
  std::optional<int> unterminated_comment_line;
};

// Reads the tokens of a text one at a time, as ReadPascalTokens splits it, so
// that a reader that has what it wants stops there.
class PascalTokenReader {
 public:
  explicit PascalTokenReader(std::string_view text);
  ~PascalTokenReader();
  PascalTokenReader(const PascalTokenReader&) = delete;
  PascalTokenReader& operator=(const PascalTokenReader&) = delete;

  // False at the end of the text or at a comment that it ends before closing.
  bool Next(PascalToken& token);
  std::optional<int> UnterminatedCommentLine() const;

  class Tokenizer;

 private:
  std::unique_ptr<Tokenizer> tokenizer_;
};

// Splits a Pascal source text into tokens as the compiler reads it: comments
// { }, (* *) and // are skipped, except those that begin with $, which are
// compiler directives ({$IFDEF X}, (*$LIBSUFFIX AUTO*)). Lines are counted
// over CR LF, LF and a lone CR. Nothing here knows about conditionals: every
// directive is a token (pascal_conditionals.h evaluates them).
PascalTokens ReadPascalTokens(std::string_view text);

// The text of a directive's argument: a quoted Pascal string without its
// quotes ('' stands for one quote), else the argument trimmed.
std::string DirectiveText(std::string_view argument);

}  // namespace quaystone
