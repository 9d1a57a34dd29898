#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "cli/cli_command_table.h"
#include "cli/cli_options.h"

namespace quaystone {

// A command line that the program cannot act on; its message names the
// command and the argument at fault.
class UsageError : public Error {
 public:
  using Error::Error;
};

// The arguments of one command: its options by name and the other arguments in order.
class ParsedArguments {
 public:
  // The option accessors take only options that the command accepts; another
  // name is a fault of the program (std::logic_error), not of the command line.
  bool Has(std::string_view option) const;
  // Every value given for the option, in order; a flag has one empty value per mention.
  const std::vector<std::string>& Values(std::string_view option) const;
  // The option's value; empty when it was not given.
  std::string Value(std::string_view option) const;
  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool HelpRequested() const { return help_requested_; }

 private:
  friend ParsedArguments ParseArguments(const CliCommandInfo& command, std::span<const std::string> args,
                                        std::span<const CliOption> options);
  void CheckAccepted(std::string_view option) const;

  std::string command_;
  std::vector<std::string_view> accepted_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  std::vector<std::string> positionals_;
  bool help_requested_ = false;
};

// Reads "--name value", "--name=value" and flags as the options that the
// command accepts declare them. "--help" (or "-h") stops the reading: the
// command's help is wanted, whatever follows. Raises a UsageError for an
// unknown option (naming the commands that take it, if any), a missing value,
// an option given twice that is not repeatable, more other arguments than the
// command takes, a required option left out, or not exactly one of the
// command's alternatives.
ParsedArguments ParseArguments(const CliCommandInfo& command, std::span<const std::string> args,
                               std::span<const CliOption> options = CliOptions());

}  // namespace quaystone
