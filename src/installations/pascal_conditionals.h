#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "installations/pascal_tokens.h"

namespace quaystone {

// What a compile starts from: the conditional symbols defined before the
// source (the compiler's own and the -D ones) and the compiler's version for
// CompilerVersion and RTLVersion in {$IF} expressions.
struct CompilerSymbols {
  std::vector<std::string> defines;
  double compiler_version = 0;
};

// Follows the conditional directives of a source as the compiler does:
// {$IFDEF} {$IFNDEF} {$IF} {$ELSEIF} {$ELSE} {$ENDIF} {$IFEND}, and {$DEFINE}
// and {$UNDEF} in active branches. {$IFOPT} counts as false. An {$IF} or
// {$ELSEIF} whose expression cannot be evaluated (an unknown identifier,
// Declared(), a syntax error) counts as false, so its {$ELSE} branch is the
// one read, and the error goes to the report.
class PascalConditionals {
 public:
  using Report = std::function<void(int line, const std::string& message)>;

  explicit PascalConditionals(const CompilerSymbols& symbols, Report report = {});

  // Applies a directive token: true when it was one of the directives above
  // (handled here), false for any other, which the reader takes where Active().
  bool Apply(const PascalToken& directive);
  // Whether the text at this point is read by the compiler.
  bool Active() const { return open_.empty() || open_.back().active; }
  bool Defined(std::string_view symbol) const;

  // The conditionals not yet closed, and the line of the one at index.
  std::size_t OpenCount() const { return open_.size(); }
  int OpenedOnLine(std::size_t index) const { return open_[index].line; }
  // Forgets the conditionals above count (an included file's unclosed ones).
  void CloseTo(std::size_t count);

 private:
  struct Open {
    bool parent_active;
    bool taken;   // a branch of this conditional was or is active
    bool active;  // the current branch is active
    int line;
  };

  bool Condition(const PascalToken& directive);

  std::set<std::string> defines_;
  double compiler_version_;
  Report report_;
  std::vector<Open> open_;
};

// The tokens that ActivePascalTokens gives, one at a time.
class ActivePascalTokenReader {
 public:
  ActivePascalTokenReader(std::string_view text, const CompilerSymbols& symbols)
      : tokens_(text), conditionals_(symbols) {}
  bool Next(PascalToken& token);

 private:
  PascalTokenReader tokens_;
  PascalConditionals conditionals_;
};

// The tokens of a source that the compiler reads with these symbols: those
// in active branches, with the conditional directives themselves left out.
// Included files ({$I}) are not followed.
std::vector<PascalToken> ActivePascalTokens(std::string_view text, const CompilerSymbols& symbols);

}  // namespace quaystone
