/*
 * Reads the words after a command's name against the option table. ParseArguments first collects
 * the options that the command accepts, then walks the words from left to right, filling values
 * and positionals, and leaves to CheckNeeds the rules that only the whole line can decide. Faults
 * of the command line are thrown as UsageError with the command's name in front. The result keeps
 * views of the option names, so the option table must outlive it.
 */
#include "cli/cli_arguments.h"

#include <algorithm>
#include <stdexcept>

#include "cli/did_you_mean.h"

namespace quaystone {
namespace {

// A bare "--" counts as an option too, whereas "-x" does not and is read as a positional or as an
// option's value.
bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.starts_with("--"); }

// A null elsewhere means that the table has no such option, and the closest accepted name is
// suggested. Otherwise the option belongs to other commands, which are listed: --force given to
// install yields "unknown option --force (an option of profile, restore)".
std::string UnknownOptionMessage(std::string_view name, const CliOption* elsewhere,
                                 const std::vector<std::string_view>& accepted) {
  std::string message = "unknown option " + std::string(name);
  if (!elsewhere) {
    const std::string closest = ClosestName(name, accepted);
    return closest.empty() ? message : message + "; did you mean " + closest + "?";
  }
  std::string owners;
  for (const CliCommandInfo& other : CliCommands()) {
    if (!elsewhere->accepted_by.Contains(other.command)) continue;
    owners += (owners.empty() ? "" : ", ") + std::string(other.name);
  }
  return message + " (an option of " + owners + ")";
}

}  // namespace

void ParsedArguments::CheckAccepted(std::string_view option) const {
  if (std::find(accepted_.begin(), accepted_.end(), option) != accepted_.end()) return;
  throw std::logic_error(command_ + " asks for " + std::string(option) + ", which it does not accept");
}

bool ParsedArguments::Has(std::string_view option) const {
  CheckAccepted(option);
  return values_.find(option) != values_.end();
}

const std::vector<std::string>& ParsedArguments::Values(std::string_view option) const {
  CheckAccepted(option);
  // Values answers a reference, so an option that was not given needs an empty list that outlives
  // the call.
  static const std::vector<std::string> none;
  const auto found = values_.find(option);
  return found == values_.end() ? none : found->second;
}

std::string ParsedArguments::Value(std::string_view option) const {
  const auto& values = Values(option);
  // The last value wins for a repeatable option. A flag's value is empty as well, so only Has
  // tells whether it was given.
  return values.empty() ? std::string() : values.back();
}

namespace {

// What the command needs beyond the single arguments: its required options and
// exactly one of its alternatives.
void CheckNeeds(const CliCommandInfo& command, std::span<const CliOption> options,
                const ParsedArguments& parsed, const std::string& prefix) {
  std::vector<const CliOption*> alternatives;
  std::size_t alternatives_given = 0;
  for (const CliOption& option : options) {
    // This test must come first, because Has throws a logic_error for an option that the command
    // does not accept.
    if (!option.accepted_by.Contains(command.command)) continue;
    if (option.required_by.Contains(command.command) && !parsed.Has(option.name)) {
      throw UsageError(prefix + OptionWithValue(option) + " is required");
    }
    if (!option.alternative_in.Contains(command.command)) continue;
    alternatives.push_back(&option);
    if (parsed.Has(option.name)) ++alternatives_given;
  }
  // Counts options, not mentions: for uninstall, --ide given twice is one alternative and passes,
  // while --ide together with --all makes two and fails, as does neither.
  if (alternatives.empty() || alternatives_given == 1) return;
  std::string choices;
  for (const CliOption* option : alternatives) {
    choices += (choices.empty() ? "" : " or ") + OptionWithValue(*option);
    if (option->repeat == Repeat::Many) choices += " (one or more)";
  }
  throw UsageError(prefix + "give either " + choices);
}

}  // namespace

ParsedArguments ParseArguments(const CliCommandInfo& command, std::span<const std::string> args,
                               std::span<const CliOption> options) {
  const std::string prefix = std::string(command.name) + ": ";
  ParsedArguments parsed;
  parsed.command_ = command.name;
  for (const CliOption& option : options) {
    if (option.accepted_by.Contains(command.command)) parsed.accepted_.push_back(option.name);
  }
  for (std::size_t index = 0; index < args.size(); ++index) {
    const std::string& arg = args[index];
    // Returns before CheckNeeds, so required options may be missing from the result and
    // HelpRequested has to be looked at first. A fault in an earlier word is still raised.
    if (arg == "--help" || arg == "-h") {
      parsed.help_requested_ = true;
      return parsed;
    }
    if (!LooksLikeOption(arg)) {
      if (parsed.positionals_.size() >= command.max_positionals) {
        throw UsageError(prefix + "unexpected argument \"" + arg + "\"");
      }
      parsed.positionals_.push_back(arg);
      continue;
    }
    // Splits at the first equals sign, so "--log=a=b" has the value "a=b". Without one, substr up
    // to npos takes the whole word as the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const CliOption* option = FindOption(options, name);
    if (!option || !option->accepted_by.Contains(command.command)) {
      // --help is dealt with above and is in no command's accepted list, so it is added here as a
      // possible suggestion.
      std::vector<std::string_view> names = parsed.accepted_;
      names.emplace_back("--help");
      throw UsageError(prefix + UnknownOptionMessage(name, option, names));
    }
    const bool takes_value = !option->value.empty();
    if (option->repeat == Repeat::Once && parsed.Has(name)) {
      throw UsageError(prefix + name + " is given more than once");
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!takes_value) throw UsageError(prefix + name + " takes no value");
      value = arg.substr(equals + 1);
    } else if (takes_value) {
      // A following word that starts with two dashes is taken for the next option, not for the
      // value; such a value has to be written as "--name=--value".
      if (index + 1 >= args.size() || LooksLikeOption(args[index + 1])) {
        throw UsageError(prefix + name + " needs a value");
      }
      // Moves the index on, so that the loop does not read the value again as a positional.
      value = args[++index];
    }
    // Catches "--dir=" as well as an empty word after the option.
    if (takes_value && value.empty()) throw UsageError(prefix + name + " needs a value");
    // A flag stores an empty string, which is what lets Has find it and the repeat check above
    // notice a second mention.
    parsed.values_[name].push_back(value);
  }
  CheckNeeds(command, options, parsed, prefix);
  return parsed;
}

}  // namespace quaystone
