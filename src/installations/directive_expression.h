#pragma once

#include <functional>
#include <string_view>

#include "base/error.h"

namespace quaystone {

// An expression of {$IF} or {$ELSEIF} that cannot be evaluated; the message
// is the compiler's ("E2003 Undeclared identifier: 'X'").
class ExpressionError : public Error {
 public:
  using Error::Error;
};

// Evaluates the condition of {$IF}: Defined(X), Declared(X) (always false:
// nothing here knows the declarations), True, False, CompilerVersion and
// RTLVersion (both the compiler's version), numbers, not, and, or, xor, the
// comparisons and + - * / div mod, with Pascal's precedence.
bool EvaluateCondition(std::string_view expression, const std::function<bool(std::string_view)>& defined,
                       double compiler_version);

}  // namespace quaystone
