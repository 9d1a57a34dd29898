/*
 * Translates command-line arguments into a CompilerOptions, one argument per call. ApplyArgument
 * separates sources from switches, ApplySwitch decides on the first letter, and the "-N" and "--"
 * families have their own functions. Single values are overwritten and lists are extended, so the
 * order of calls matters: a later -E replaces an earlier one, while a later -U adds folders behind
 * the earlier ones. Unrecognized switches become warnings and do not stop the parse.
 */
#include "compiler_options.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "file_lookup.h"

namespace quaystone::dccsim {
namespace {

// Trimming comes before the quotes go, so blanks inside the quotes survive. Quotes are removed
// wherever they stand, not just at the ends.
std::string Unquoted(std::string_view value) {
  std::string text = Trim(value);
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

void Append(std::vector<std::string>& list, std::string_view value) {
  for (std::string& entry : SplitList(value)) list.push_back(std::move(entry));
}

// Unlike Append, converts each entry to the platform's path form; use it for lists of folders, and
// Append for symbols and names.
void AppendFolders(std::vector<std::string>& list, std::string_view value) {
  for (const std::string& entry : SplitList(value)) list.push_back(NativePath(entry));
}

// For switches that take one folder: a ";" in the value is not a separator here.
std::string Folder(std::string_view value) { return NativePath(Unquoted(value)); }

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Long switches of the real compiler that change nothing in the simulation;
// those ending in ":" take a value.
constexpr std::array kIgnoredLongSwitches = {"codepage:",
                                             "default-namespace:",
                                             "depends",
                                             "doc",
                                             "drc",
                                             "description:",
                                             "inline:",
                                             "legacy-ifend",
                                             "zero-based-strings",
                                             "peflags:",
                                             "peoptflags:",
                                             "peosversion:",
                                             "pesubsysversion:",
                                             "peuserversion:"};

// Keeps the argument as it was typed. The warning waits in the options until a caller prints it.
void Unknown(CompilerOptions& options, std::string_view argument) {
  options.warnings.push_back("dccsim: Warning: switch '" + std::string(argument) +
                             "' is not simulated, ignored");
}

// A known name ending in ":" matches as a prefix, so "codepage:1252" fits "codepage:". Others must
// match in full, with at most a "+" or "-" behind them: "legacy-ifend+" fits, "legacy-ifend2" does
// not.
bool MatchesLongSwitch(std::string_view name, std::string_view known) {
  if (known.back() == ':') return StartsWithText(name, known);
  if (SameText(name, known)) return true;
  return name.size() == known.size() + 1 && StartsWithText(name, known) &&
         (name.back() == '+' || name.back() == '-');
}

void ApplyLongSwitch(CompilerOptions& options, std::string_view argument) {
  // Drops both dashes; the caller has already seen the second one.
  const std::string_view name = argument.substr(2);
  if (SameText(name, "help")) {
    options.show_help = true;
  } else if (SameText(name, "version")) {
    options.show_version = true;
  } else if (SameText(name, "no-config")) {
    options.no_config = true;
  } else if (SameText(name, "dccsim-parse-only")) {
    options.parse_only = true;
  } else if (StartsWithText(name, "dccsim-platform=")) {
    // 16 is the length of "dccsim-platform=" and must change with it. The value is stored
    // unchecked, as IdentifyCompiler validates it.
    options.platform_override = std::string(name.substr(16));
  } else {
    const bool known =
        std::any_of(kIgnoredLongSwitches.begin(), kIgnoredLongSwitches.end(),
                    [&](std::string_view ignored) { return MatchesLongSwitch(name, ignored); });
    if (!known) Unknown(options, argument);
  }
}

// -N followed by a letter naming the output kind, else the older -N<path>.
void ApplyNSwitch(CompilerOptions& options, std::string_view argument) {
  const std::string_view rest = argument.substr(2);
  // The kind letter may be in either case. A bare "-N" has no letter to convert and goes to the
  // default branch, which clears the folder.
  const char kind = rest.empty() ? '\0' : static_cast<char>(UpperCase(rest.substr(0, 1))[0]);
  const std::string_view value = rest.empty() ? rest : rest.substr(1);
  switch (kind) {
    case '0':
    case 'U':
      options.dcu_output = Folder(value);
      return;
    case 'H':
      options.hpp_output = Folder(value);
      return;
    case 'O':
      options.obj_output = Folder(value);
      return;
    case 'B':
      options.bpi_output = Folder(value);
      return;
    case 'S':
      Append(options.namespaces, value);
      return;
    case 'X':  // .xml documentation output: not simulated
      return;
    default:
      // No kind letter was found, so the path starts right after the "N": "-Nlib" sets the folder
      // "lib".
      options.dcu_output = Folder(rest);
  }
}

void ApplySwitch(CompilerOptions& options, std::string_view argument) {
  const std::string_view body = argument.substr(1);
  // Upper case serves the comparison of switch letters alone. Values are cut from body, so paths
  // and symbols keep their case.
  const std::string upper = UpperCase(body);
  // value1 follows a one-letter switch and value2 a two-letter one: "-Uout" gives "out" as value1,
  // "-LEout" gives "out" as value2. The size tests give an empty value when nothing follows.
  const std::string_view value1 = body.size() > 1 ? body.substr(1) : std::string_view();
  const std::string_view value2 = body.size() > 2 ? body.substr(2) : std::string_view();
  if (upper.empty()) return Unknown(options, argument);
  switch (upper[0]) {
    case '$':
      return Append(options.directive_switches, value1);
    case '-':
      // Passes the whole argument, since ApplyLongSwitch strips the dashes itself and quotes the
      // argument in warnings.
      return ApplyLongSwitch(options, argument);
    case 'A':
      return Append(options.unit_aliases, value1);
    case 'D':
      return Append(options.defines, value1);
    case 'E':
      options.exe_output = Folder(value1);
      return;
    case 'I':
      return AppendFolders(options.include_folders, value1);
    case 'O':
      return AppendFolders(options.object_folders, value1);
    case 'R':
      return AppendFolders(options.resource_folders, value1);
    case 'U':
      return AppendFolders(options.unit_folders, value1);
    case 'N':
      return ApplyNSwitch(options, argument);
    case 'Q':
      if (upper != "Q") return Unknown(options, argument);
      options.quiet = true;
      return;
    case 'B':
    case 'H':
    case 'M':
    case 'P':
    case 'Z':
      // Accepted without effect when the letter stands alone; with anything glued to it the switch
      // is reported as unknown.
      if (upper.size() != 1) return Unknown(options, argument);
      return;
    case 'J':
      if (upper == "JL") {
        options.package_cpp_outputs = true;
      } else if (upper.starts_with("JP")) {
        options.unit_cpp_outputs = true;
      } else if (upper != "J") {
        Unknown(options, argument);
      }
      return;
    case 'L':
      if (upper.starts_with("LE")) {
        options.bpl_output = Folder(value2);
      } else if (upper.starts_with("LN")) {
        // Besides the .dcp output, this folder also becomes the first one searched for required
        // packages.
        options.dcp_output = Folder(value2);
      } else if (!upper.starts_with("LU")) {
        Unknown(options, argument);
      }
      return;
    case 'C':
      if (upper != "CC" && upper != "CG") Unknown(options, argument);
      return;
    case 'G':
      if (upper != "GD" && upper != "GP" && upper != "GS") Unknown(options, argument);
      return;
    case 'V':
      if (upper != "V" && upper != "VN" && upper != "VR" && upper != "VT") Unknown(options, argument);
      return;
    // These are accepted with any value and without a warning.
    case 'F':  // find error
    case 'K':  // image base
    case 'T':  // output name extension
    case 'W':  // warnings
      return;
    default:
      return Unknown(options, argument);
  }
}

}  // namespace

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  // The "<=" lets an empty list or a trailing ";" make one last empty entry, which is dropped;
  // start then passes the size and the loop ends. "a;;b;" gives "a" and "b".
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string entry = Unquoted(list.substr(start, end - start));
    if (!entry.empty()) entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

void ApplyArgument(CompilerOptions& options, std::string_view argument) {
  if (argument.empty()) return;
  if (argument[0] == '-') {
    ApplySwitch(options, argument);
  } else {
    options.sources.emplace_back(argument);
  }
}

}  // namespace quaystone::dccsim
