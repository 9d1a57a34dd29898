/*
 * Decides whether a Pascal compile-time condition holds, in one pass without building a tree.
 * Tokenize cuts the text into tokens closed by an End token, and ConditionParser walks them by
 * recursive descent: Relation calls Simple, Simple calls Term, Term calls Factor, and Factor
 * returns to Relation for parentheses. Values are doubles throughout, with zero as false.
 * Misplaced tokens and unknown identifiers leave as an ExpressionError.
 */
#include "installations/directive_expression.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"

namespace quaystone {
namespace {

struct ExpressionToken {
  enum class Kind { Identifier, Number, Symbol, End } kind = Kind::End;
  std::string text;
  double number = 0;
};

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

[[noreturn]] void NotConstant() { throw ExpressionError("E2026 Constant expression expected"); }

std::vector<ExpressionToken> Tokenize(std::string_view text) {
  std::vector<ExpressionToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) <= ' ') {
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < text.size() && IsIdentifierChar(text[end])) ++end;
      tokens.push_back({ExpressionToken::Kind::Identifier, std::string(text.substr(i, end - i)), 0});
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t end = i;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
      const std::string digits(text.substr(i, end - i));
      // from_chars, not stod: the user's locale may use a decimal comma.
      double number = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
      tokens.push_back({ExpressionToken::Kind::Number, digits, number});
      i = end;
    } else {
      std::string symbol(1, c);
      const std::string two(text.substr(i, 2));
      // Two-character operators are tried first, or "<=" would fall apart into "<" and "=". Any
      // other character becomes a symbol of its own, and one that no rule accepts is rejected by
      // the parser.
      if (two == "<=" || two == ">=" || two == "<>") symbol = two;
      tokens.push_back({ExpressionToken::Kind::Symbol, symbol, 0});
      i += symbol.size();
    }
  }
  // The default token has the kind End. It guarantees that there is a token to look at even for an
  // empty expression, so Peek needs no bounds check.
  tokens.push_back({});
  return tokens;
}

class ConditionParser {
 public:
  ConditionParser(std::string_view expression, const std::function<bool(std::string_view)>& defined,
                  double compiler_version)
      : tokens_(Tokenize(expression)), defined_(defined), compiler_version_(compiler_version) {}

  bool Evaluate() {
    const double value = Relation();
    // A complete expression uses up its tokens; something left over, as in "1 2", is an error.
    if (Peek().kind != ExpressionToken::Kind::End) NotConstant();
    return value != 0;
  }

 private:
  const ExpressionToken& Peek() const { return tokens_[position_]; }
  // Stays on the End token instead of passing it, which keeps position_ a valid index.
  const ExpressionToken& Next() { return tokens_[position_ < tokens_.size() - 1 ? position_++ : position_]; }
  bool Accept(std::string_view text) {
    // Word operators arrive as identifiers and are matched like symbols. End is ruled out here, so
    // the increment below cannot leave the list.
    if (Peek().kind == ExpressionToken::Kind::End || Peek().kind == ExpressionToken::Kind::Number ||
        !SameText(Peek().text, text)) {
      return false;
    }
    ++position_;
    return true;
  }
  void Expect(std::string_view text) {
    if (!Accept(text)) NotConstant();
  }

  // Takes at most one comparison: in "1 < 2 < 3" the second "<" stays unread and Evaluate raises
  // the error. Without a comparison the value passes through unchanged.
  double Relation() {
    const double left = Simple();
    for (std::string_view op : {"<=", ">=", "<>", "=", "<", ">"}) {
      if (Accept(op)) {
        const double right = Simple();
        if (op == "<=") return left <= right;
        if (op == ">=") return left >= right;
        if (op == "<>") return left != right;
        if (op == "=") return left == right;
        if (op == "<") return left < right;
        return left > right;
      }
    }
    return left;
  }

  double Simple() {
    double value = Term();
    for (;;) {
      if (Accept("+")) {
        value += Term();
      } else if (Accept("-")) {
        value -= Term();
      } else if (Accept("OR")) {
        // The right side is parsed before the test, since its tokens must be consumed even when
        // the left side already settles the result. An undeclared identifier there therefore
        // raises in either case.
        const double right = Term();
        value = (value != 0 || right != 0) ? 1 : 0;
      } else if (Accept("XOR")) {
        const double right = Term();
        value = ((value != 0) != (right != 0)) ? 1 : 0;
      } else {
        return value;
      }
    }
  }

  // "and" binds as tightly as "*", as Pascal has it. "CompilerVersion >= 18 and Defined(X)" is
  // thus read as CompilerVersion >= (18 and Defined(X)), and comparisons need their own
  // parentheses when joined.
  double Term() {
    double value = Factor();
    for (;;) {
      if (Accept("*")) {
        value *= Factor();
      } else if (Accept("/")) {
        value /= Factor();
      } else if (Accept("DIV")) {
        // Rounds toward zero, and MOD takes the sign of the dividend: -7 div 2 is -3 and -7 mod 2
        // is -1.
        value = std::trunc(value / Factor());
      } else if (Accept("MOD")) {
        value = std::fmod(value, Factor());
      } else if (Accept("AND")) {
        const double right = Factor();
        value = (value != 0 && right != 0) ? 1 : 0;
      } else {
        return value;
      }
    }
  }

  std::string IdentifierInParentheses() {
    Expect("(");
    const ExpressionToken& name = Next();
    if (name.kind != ExpressionToken::Kind::Identifier) NotConstant();
    const std::string text = name.text;
    Expect(")");
    return text;
  }

  double Factor() {
    // Recursing into Factor makes the negation cover one operand only: "not Defined(A) and
    // Defined(B)" negates just Defined(A).
    if (Accept("NOT")) return Factor() == 0 ? 1 : 0;
    if (Accept("-")) return -Factor();
    if (Accept("(")) {
      const double value = Relation();
      Expect(")");
      return value;
    }
    const ExpressionToken& token = Next();
    if (token.kind == ExpressionToken::Kind::Number) return token.number;
    if (token.kind != ExpressionToken::Kind::Identifier) NotConstant();
    const std::string name = UpperCase(token.text);
    if (name == "DEFINED") return defined_(IdentifierInParentheses()) ? 1 : 0;
    if (name == "DECLARED") {
      // The name is parsed although the answer is fixed, so that its tokens are consumed and a
      // malformed call still raises.
      IdentifierInParentheses();
      return 0;
    }
    if (name == "TRUE") return 1;
    if (name == "FALSE") return 0;
    if (name == "COMPILERVERSION" || name == "RTLVERSION") return compiler_version_;
    throw ExpressionError("E2003 Undeclared identifier: '" + token.text + "'");
  }

  std::vector<ExpressionToken> tokens_;
  std::size_t position_ = 0;
  // Held by reference, which suffices because the parser lives only within the call of
  // EvaluateCondition.
  const std::function<bool(std::string_view)>& defined_;
  double compiler_version_;
};

}  // namespace

bool EvaluateCondition(std::string_view expression, const std::function<bool(std::string_view)>& defined,
                       double compiler_version) {
  return ConditionParser(expression, defined, compiler_version).Evaluate();
}

}  // namespace quaystone
