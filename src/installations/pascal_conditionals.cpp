/*
 * Decides which tokens of a source are read by keeping a stack with one entry per open conditional
 * and a set of defined symbols. ActivePascalTokenReader pulls tokens and passes every directive to
 * Apply, which updates both; the top entry then decides whether the next token is given out.
 * Directives must therefore arrive in source order, those in inactive branches included.
 */
#include "installations/pascal_conditionals.h"

#include "base/text.h"
#include "installations/directive_expression.h"

namespace quaystone {
namespace {

std::string FirstWord(std::string_view text) {
  const std::size_t end = text.find_first_of(" \t\r\n");
  return std::string(text.substr(0, end));
}

}  // namespace

PascalConditionals::PascalConditionals(const CompilerSymbols& symbols, Report report)
    : compiler_version_(symbols.compiler_version), report_(std::move(report)) {
  // Stored in upper case, as Defined, DEFINE and UNDEF also convert, so symbols match in any case.
  for (const std::string& symbol : symbols.defines) defines_.insert(UpperCase(symbol));
}

bool PascalConditionals::Defined(std::string_view symbol) const {
  return defines_.count(UpperCase(symbol)) != 0;
}

bool PascalConditionals::Condition(const PascalToken& directive) {
  try {
    return EvaluateCondition(
        directive.argument, [this](std::string_view symbol) { return Defined(symbol); }, compiler_version_);
  } catch (const ExpressionError& error) {
    if (report_) report_(directive.line, error.what());
    return false;
  }
}

bool PascalConditionals::Apply(const PascalToken& directive) {
  const std::string& name = directive.text;
  if (name == "DEFINE" || name == "UNDEF") {
    if (!Active()) return true;
    const std::string symbol = UpperCase(FirstWord(directive.argument));
    if (name == "DEFINE") {
      defines_.insert(symbol);
    } else {
      defines_.erase(symbol);
    }
    return true;
  }
  if (name == "IFDEF" || name == "IFNDEF" || name == "IF" || name == "IFOPT") {
    // An entry is pushed even inside an inactive branch, so that the nested ENDIF closes it and
    // not the outer conditional.
    const bool parent = Active();
    bool active = false;
    if (parent && name == "IFDEF") active = Defined(FirstWord(directive.argument));
    if (parent && name == "IFNDEF") active = !Defined(FirstWord(directive.argument));
    if (parent && name == "IF") active = Condition(directive);
    open_.push_back({parent, active, active, directive.line});
    return true;
  }
  if (name != "ELSEIF" && name != "ELSE" && name != "ENDIF" && name != "IFEND") return false;
  if (open_.empty()) {
    if (report_) report_(directive.line, "Misplaced conditional directive $" + name);
    return true;
  }
  Open& top = open_.back();
  if (name == "ELSEIF") {
    // Condition comes last, so a branch that is ruled out anyway reports no expression error. With
    // IF false and ELSEIF true, taken becomes true and a following ELSE stays inactive.
    top.active = !top.taken && top.parent_active && Condition(directive);
    top.taken = top.taken || top.active;
  } else if (name == "ELSE") {
    top.active = top.parent_active && !top.taken;
    top.taken = true;
  } else {
    open_.pop_back();
  }
  return true;
}

void PascalConditionals::CloseTo(std::size_t count) {
  // Only shrinks: resize to a larger count would add inactive entries.
  if (open_.size() > count) open_.resize(count);
}

bool ActivePascalTokenReader::Next(PascalToken& token) {
  while (tokens_.Next(token)) {
    if (token.kind == PascalToken::Kind::Directive && conditionals_.Apply(token)) continue;
    if (conditionals_.Active()) return true;
  }
  return false;
}

std::vector<PascalToken> ActivePascalTokens(std::string_view text, const CompilerSymbols& symbols) {
  ActivePascalTokenReader reader(text, symbols);
  std::vector<PascalToken> active;
  for (PascalToken token; reader.Next(token);) active.push_back(std::move(token));
  return active;
}

}  // namespace quaystone
