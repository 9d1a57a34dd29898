#include "cli/cli_arguments.h"

#include <algorithm>

namespace quaystone {
namespace {

const OptionSpec* FindSpec(std::span<const OptionSpec> specs, std::string_view name) {
  const auto found =
      std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& spec) { return spec.name == name; });
  return found == specs.end() ? nullptr : &*found;
}

bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.starts_with("--"); }

}  // namespace

bool ParsedArguments::Has(std::string_view option) const { return values_.find(option) != values_.end(); }

const std::vector<std::string>& ParsedArguments::Values(std::string_view option) const {
  static const std::vector<std::string> none;
  const auto found = values_.find(option);
  return found == values_.end() ? none : found->second;
}

std::string ParsedArguments::Value(std::string_view option) const {
  const auto& values = Values(option);
  return values.empty() ? std::string() : values.back();
}

ParsedArguments ParseArguments(std::string_view command, std::span<const std::string> args,
                               std::span<const OptionSpec> specs, std::size_t max_positionals) {
  const std::string prefix = std::string(command) + ": ";
  ParsedArguments parsed;
  for (std::size_t index = 0; index < args.size(); ++index) {
    const std::string& arg = args[index];
    if (arg == "--help" || arg == "-h") {
      parsed.help_requested_ = true;
      return parsed;
    }
    if (!LooksLikeOption(arg)) {
      if (parsed.positionals_.size() >= max_positionals) {
        throw UsageError(prefix + "unexpected argument \"" + arg + "\"");
      }
      parsed.positionals_.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* spec = FindSpec(specs, name);
    if (!spec) throw UsageError(prefix + "unknown option " + name);
    if (!spec->repeatable && parsed.Has(name)) throw UsageError(prefix + name + " is given more than once");
    std::string value;
    if (equals != std::string::npos) {
      if (!spec->takes_value) throw UsageError(prefix + name + " takes no value");
      value = arg.substr(equals + 1);
    } else if (spec->takes_value) {
      if (index + 1 >= args.size() || LooksLikeOption(args[index + 1])) {
        throw UsageError(prefix + name + " needs a value");
      }
      value = args[++index];
    }
    if (spec->takes_value && value.empty()) throw UsageError(prefix + name + " needs a value");
    parsed.values_[name].push_back(value);
  }
  return parsed;
}

}  // namespace quaystone
