/*
 * Evaluates conditions by recursive descent. The text is first cut into tokens, then Or, And,
 * Unary and Operand call each other in order of precedence and move one shared position through
 * the token list. Quoted operands have their property references expanded only when they are read,
 * through the same ExpandMsBuildProperties that callers can use alone. A syntax error anywhere is
 * thrown as MalformedCondition and becomes false at the entry point.
 */
#include "installations/msbuild_conditions.h"

#include <cctype>
#include <vector>

#include "base/text.h"

namespace quaystone {
namespace {

struct ConditionToken {
  enum class Kind { Text, Word, Symbol, End } kind = Kind::End;
  std::string text;
};

class MalformedCondition {};

std::vector<ConditionToken> Tokenize(std::string_view text) {
  std::vector<ConditionToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
    // dropped as blanks.
    if (static_cast<unsigned char>(c) <= ' ') {
      ++i;
    } else if (c == '\'') {
      const std::size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) throw MalformedCondition();
      tokens.push_back({ConditionToken::Kind::Text, std::string(text.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      tokens.push_back({ConditionToken::Kind::Word, std::string(text.substr(i, end - i))});
      i = end;
    } else {
      // Pairs are tried first, so "==" does not become two "=" symbols. A digit outside quotes
      // ends up here as a symbol, which Operand refuses.
      const std::string_view two = text.substr(i, 2);
      const bool pair = two == "==" || two == "!=" || two == "<=" || two == ">=";
      tokens.push_back({ConditionToken::Kind::Symbol, std::string(text.substr(i, pair ? 2 : 1))});
      i += pair ? 2 : 1;
    }
  }
  // The End token lets the parser peek without a bounds check.
  tokens.push_back({});
  return tokens;
}

class ConditionParser {
 public:
  ConditionParser(std::string_view condition, const std::function<std::string(std::string_view)>& property)
      : tokens_(Tokenize(condition)), property_(property) {}

  bool Evaluate() {
    const bool value = Or();
    // Tokens left over, as in 'a' == 'a' 'b', make the whole condition malformed.
    if (Peek().kind != ConditionToken::Kind::End) throw MalformedCondition();
    return value;
  }

 private:
  const ConditionToken& Peek() const { return tokens_[position_]; }
  bool Accept(ConditionToken::Kind kind, std::string_view text) {
    if (Peek().kind != kind || !SameText(Peek().text, text)) return false;
    ++position_;
    return true;
  }

  // The right side is called before || looks at value: the other way round, a true left side would
  // skip the call and leave its tokens unread. And does the same with a false left side.
  bool Or() {
    bool value = And();
    while (Accept(ConditionToken::Kind::Word, "or")) value = And() || value;
    return value;
  }
  bool And() {
    bool value = Unary();
    while (Accept(ConditionToken::Kind::Word, "and")) value = Unary() && value;
    return value;
  }
  // A negation covers the whole comparison after it: !'a' == 'b' is read as !('a' == 'b') and
  // gives true.
  bool Unary() {
    if (Accept(ConditionToken::Kind::Symbol, "!") || Accept(ConditionToken::Kind::Word, "not"))
      return !Unary();
    if (Accept(ConditionToken::Kind::Symbol, "(")) {
      const bool value = Or();
      if (!Accept(ConditionToken::Kind::Symbol, ")")) throw MalformedCondition();
      return value;
    }
    const std::string left = Operand();
    if (Accept(ConditionToken::Kind::Symbol, "==")) return SameText(left, Operand());
    if (Accept(ConditionToken::Kind::Symbol, "!=")) return !SameText(left, Operand());
    return SameText(left, "true");
  }
  std::string Operand() {
    const ConditionToken token = Peek();
    ++position_;
    if (token.kind == ConditionToken::Kind::Text) {
      // Expansion comes after tokenizing, so a quote or an operator inside a property's value
      // cannot change the structure of the condition.
      return ExpandMsBuildProperties(token.text, [this](std::string_view name) { return property_(name); });
    }
    if (token.kind != ConditionToken::Kind::Word) throw MalformedCondition();
    if (Accept(ConditionToken::Kind::Symbol, "(")) {
      // A function of MSBuild: its arguments are skipped and it counts as false.
      int depth = 1;
      // Counts nested parentheses to find the one that closes the call; those inside quotes belong
      // to Text tokens and do not count.
      while (depth > 0 && Peek().kind != ConditionToken::Kind::End) {
        if (Accept(ConditionToken::Kind::Symbol, "(")) {
          ++depth;
        } else if (Accept(ConditionToken::Kind::Symbol, ")")) {
          --depth;
        } else {
          ++position_;
        }
      }
      return "false";
    }
    return token.text;
  }

  std::vector<ConditionToken> tokens_;
  std::size_t position_ = 0;
  // Held by reference, so the caller's function must outlive the parser.
  const std::function<std::string(std::string_view)>& property_;
};

}  // namespace

bool EvaluateMsBuildCondition(std::string_view condition,
                              const std::function<std::string(std::string_view name)>& property) {
  try {
    return ConditionParser(condition, property).Evaluate();
  } catch (const MalformedCondition&) {
    return false;
  }
}

std::string ExpandMsBuildProperties(
    std::string_view text, const std::function<std::optional<std::string>(std::string_view name)>& lookup) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find("$(", at);
    const std::size_t end = start == std::string_view::npos ? start : text.find(')', start + 2);
    // Also reached when there is no "$(" at all, since end then takes over npos; the rest,
    // including an unclosed reference, is appended as it stands.
    if (end == std::string_view::npos) break;
    result += text.substr(at, start - at);
    const std::optional<std::string> value = lookup(text.substr(start + 2, end - start - 2));
    // The value is not searched again, so a reference inside it stays as text and a property
    // naming itself cannot loop.
    result += value ? *value : std::string(text.substr(start, end + 1 - start));
    at = end + 1;
  }
  result += text.substr(at);
  return result;
}

}  // namespace quaystone
