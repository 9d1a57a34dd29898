/*
 * Splits Pascal source into identifiers, numbers, strings, symbols and compiler directives,
 * dropping blanks and plain comments. Each Step looks at the current character, handles one blank,
 * comment or token, and adds at most one token to the result. Read repeats it to the end of the
 * text, while Next stops as soon as a token is there. A comment without its closer ends both, and
 * its line is kept for the caller.
 */
#include "installations/pascal_tokens.h"

#include <cctype>

#include "base/text.h"

namespace quaystone {
namespace {

bool IsIdentifierStart(char c) {
  // Bytes from 0x80 up count as letters, so a UTF-8 name stays one token; the casts keep negative
  // char values away from isalpha.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

class PascalTokenReader::Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  PascalTokens Read() {
    while (position_ < text_.size() && !result_.unterminated_comment_line) Step();
    return std::move(result_);
  }

  // The next token, read no further than it ends.
  bool Next(PascalToken& token) {
    while (result_.tokens.empty() && position_ < text_.size() && !result_.unterminated_comment_line) Step();
    // A Step adds at most one token, so the list holds none or one here, and clearing it makes the
    // next call read on.
    if (result_.tokens.empty()) return false;
    token = std::move(result_.tokens.back());
    result_.tokens.clear();
    return true;
  }
  std::optional<int> UnterminatedCommentLine() const { return result_.unterminated_comment_line; }

 private:
  char At(std::size_t index) const { return index < text_.size() ? text_[index] : '\0'; }

  // Moves past one character, counting line ends (CR LF, LF or a lone CR).
  void Advance() {
    const char c = At(position_);
    ++position_;
    // In CR LF only the LF counts, so the pair is one line.
    if (c == '\n' || (c == '\r' && At(position_) != '\n')) ++line_;
  }

  void Step() {
    const char c = At(position_);
    if (static_cast<unsigned char>(c) <= ' ') {
      Advance();
    } else if (c == '{') {
      Comment(1, "}");
    } else if (c == '(' && At(position_ + 1) == '*') {
      Comment(2, "*)");
    } else if (c == '/' && At(position_ + 1) == '/') {
      while (position_ < text_.size() && At(position_) != '\n' && At(position_) != '\r') ++position_;
    } else {
      Token();
    }
  }

  void Comment(std::size_t opener, std::string_view closer) {
    const int line = line_;
    const std::size_t body_start = position_ + opener;
    const std::size_t end = text_.find(closer, body_start);
    if (end == std::string_view::npos) {
      // position_ stays at the opener; the line set here is what stops the loops of Read and Next.
      result_.unterminated_comment_line = line;
      return;
    }
    const std::string_view body = text_.substr(body_start, end - body_start);
    while (position_ < end + closer.size()) Advance();
    // The $ must follow the opener directly: "{$R+}" gives the directive R with argument "+",
    // while "{ $R+}" is a plain comment.
    if (!body.empty() && body[0] == '$') Directive(body.substr(1), line);
  }

  void Directive(std::string_view body, int line) {
    std::size_t name_end = 0;
    while (name_end < body.size() &&
           (std::isalnum(static_cast<unsigned char>(body[name_end])) || body[name_end] == '_')) {
      ++name_end;
    }
    PascalToken token;
    token.kind = PascalToken::Kind::Directive;
    token.text = UpperCase(body.substr(0, name_end));
    token.argument = Trim(body.substr(name_end));
    token.line = line;
    result_.tokens.push_back(std::move(token));
  }

  void Token() {
    PascalToken token;
    token.line = line_;
    const char c = At(position_);
    const std::size_t start = position_;
    if (c == '\'') {
      token.kind = PascalToken::Kind::String;
      ++position_;
      for (;;) {
        const char d = At(position_);
        // Also true at the end of the text, where At gives '\0'. A line end is left for Step,
        // which counts it.
        if (d == '\0' || d == '\n' || d == '\r') {
          token.unterminated = true;
          break;
        }
        ++position_;
        if (d == '\'') {
          // A doubled quote stands for one: 'it''s' yields it's.
          if (At(position_) != '\'') break;
          ++position_;
        }
        token.text.push_back(d);
      }
    } else if (IsIdentifierStart(c)) {
      token.kind = PascalToken::Kind::Identifier;
      while (IsIdentifierChar(At(position_))) ++position_;
      token.text = std::string(text_.substr(start, position_ - start));
    } else if (IsDigit(c) || (c == '$' && IsHexDigit(At(position_ + 1)))) {
      token.kind = PascalToken::Kind::Number;
      // A point joins the number only before a digit, so "1..5" splits into "1", ".." and "5".
      ++position_;
      while (IsHexDigit(At(position_)) || (At(position_) == '.' && IsDigit(At(position_ + 1)))) ++position_;
      token.text = std::string(text_.substr(start, position_ - start));
    } else {
      const std::string_view two = text_.substr(position_, 2);
      const bool pair = two == ":=" || two == "<=" || two == ">=" || two == "<>" || two == "..";
      position_ += pair ? 2 : 1;
      token.text = std::string(text_.substr(start, position_ - start));
    }
    result_.tokens.push_back(std::move(token));
  }

  // A view, not a copy: the text must outlive the reader.
  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
  PascalTokens result_;
};

PascalTokenReader::PascalTokenReader(std::string_view text) : tokenizer_(std::make_unique<Tokenizer>(text)) {}
// Defined here, where Tokenizer is complete, as deleting it through the unique_ptr requires.
PascalTokenReader::~PascalTokenReader() = default;
bool PascalTokenReader::Next(PascalToken& token) { return tokenizer_->Next(token); }
std::optional<int> PascalTokenReader::UnterminatedCommentLine() const {
  return tokenizer_->UnterminatedCommentLine();
}

PascalTokens ReadPascalTokens(std::string_view text) { return PascalTokenReader::Tokenizer(text).Read(); }

std::string DirectiveText(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] != '\'') return trimmed;
  std::string value;
  for (std::size_t i = 1; i < trimmed.size(); ++i) {
    // Text after the closing quote is dropped: 'a''b' c yields a'b, and a value with no closing
    // quote runs to the end.
    if (trimmed[i] == '\'') {
      if (i + 1 < trimmed.size() && trimmed[i + 1] == '\'') {
        value.push_back('\'');
        ++i;
        continue;
      }
      break;
    }
    value.push_back(trimmed[i]);
  }
  return value;
}

}  // namespace quaystone
