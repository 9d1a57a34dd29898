#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace quaystone {

// A command line that the program cannot act on; its message names the
// command and the argument at fault.
class UsageError : public Error {
 public:
  using Error::Error;
};

struct OptionSpec {
  std::string_view name;  // with its leading "--"
  bool takes_value = false;
  bool repeatable = false;
};

// The arguments of one command: its options by name and the other arguments in order.
class ParsedArguments {
 public:
  bool Has(std::string_view option) const;
  // Every value given for the option, in order; a flag has one empty value per mention.
  const std::vector<std::string>& Values(std::string_view option) const;
  // The option's value; empty when it was not given.
  std::string Value(std::string_view option) const;
  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool HelpRequested() const { return help_requested_; }

 private:
  friend ParsedArguments ParseArguments(std::string_view command, std::span<const std::string> args,
                                        std::span<const OptionSpec> specs, std::size_t max_positionals);
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> positionals_;
  bool help_requested_ = false;
};

// Reads "--name value", "--name=value" and flags as specs declare them. "--help"
// (or "-h") stops the reading: the command's help is wanted, whatever follows.
// Raises a UsageError for an unknown option, a missing value, an option given
// twice that is not repeatable, or more than max_positionals other arguments.
ParsedArguments ParseArguments(std::string_view command, std::span<const std::string> args,
                               std::span<const OptionSpec> specs, std::size_t max_positionals = 0);

}  // namespace quaystone
