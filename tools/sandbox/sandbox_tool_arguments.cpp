/*
 * Turns the sandbox tool's command line into a SandboxToolRequest, and holds the help text and the
 * descriptions of IDEs. ParseSandboxToolArguments walks the arguments once and hands the value of
 * --ide to ParseSandboxIdeList, which cuts it at the commas and has each entry parsed as a name
 * followed by switches. One table of names serves both directions: text to kind when parsing, kind
 * to display name in messages. Whatever the user got wrong is raised as a SandboxUsageError, so a
 * request that is returned has passed these checks; nothing here touches the disk.
 */
#include "sandbox/sandbox_tool_arguments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/text.h"

namespace quaystone {
namespace {

// One IDE of the table. Either name or tag selects it on the command line, while display_name is
// used only for output.
struct IdeName {
  const char* name;
  const char* tag;  // the version tag that quaystone-cli ides shows
  const char* display_name;
  SandboxIde::Kind kind;
};

// Names and tags must differ across all rows, since the first match wins: "d10" is the 2006 IDE,
// not 10.2, whose tag is "d25". They must also be free of '+', '-' and ',', because the list is
// cut at those characters before the lookup.
constexpr IdeName kIdeNames[] = {
    {"d7", "d7", "Delphi 7", SandboxIde::Delphi7},
    {"xe2", "d16", "RAD Studio XE2", SandboxIde::RadStudioXE2},
    {"10.2", "d25", "RAD Studio 10.2", SandboxIde::RadStudio102},
    {"12", "d29", "RAD Studio 12", SandboxIde::RadStudio12},
    {"13", "d37", "RAD Studio 13", SandboxIde::RadStudio13},
    {"2006", "d10", "Borland Developer Studio 2006", SandboxIde::RadStudio2006},
};

// The reference points into the constant table, so it stays valid for the whole run. A kind
// without a row is a gap in the table, not a typing mistake, hence the plain Error instead of a
// SandboxUsageError.
const IdeName& NameOf(SandboxIde::Kind kind) {
  for (const IdeName& entry : kIdeNames) {
    if (entry.kind == kind) return entry;
  }
  throw Error("Unknown sandbox IDE kind " + std::to_string(static_cast<int>(kind)));
}

// The IDE as the sandbox makes it by default: the same libraries, Win64,
// C++Builder and the 64-bit IDE where it has them.
SandboxIde StandardIde(std::string_view name) {
  for (const IdeName& entry : kIdeNames) {
    if (SameText(name, entry.name) || SameText(name, entry.tag)) return DefaultSandboxIde(entry.kind);
  }
  // The names are spelled out by hand here and again in the help, so a new row in the table needs
  // both texts changed.
  throw SandboxUsageError(
      "--ide: unknown IDE \"" + std::string(name) +
      "\"; the IDEs are d7, 2006 (or d10), xe2 (or d16), 10.2 (or d25), 12 (or d29) and 13 "
      "(or d37)");
}

SandboxIde ParseIde(std::string_view item) {
  // Without a switch the search gives npos, which min turns into the length: the whole item is the
  // name and no modifiers remain. "xe2+win64-cpp" splits into "xe2" and "+win64-cpp".
  const std::size_t modifiers_start = std::min(item.find_first_of("+-"), item.size());
  SandboxIde ide = StandardIde(item.substr(0, modifiers_start));
  std::string_view modifiers = item.substr(modifiers_start);
  while (!modifiers.empty()) {
    const bool on = modifiers.front() == '+';
    // The search starts at 1 to step over the switch's own sign. For "+win64+cpp" end is 6, what
    // is "win64", and "+cpp" is left for the next round.
    const std::size_t end = std::min(modifiers.find_first_of("+-", 1), modifiers.size());
    const std::string_view what = modifiers.substr(1, end - 1);
    if (SameText(what, "win64")) {
      // Each switch just overwrites the flag, so with contradicting switches the last one counts.
      ide.win64 = on;
    } else if (SameText(what, "cpp")) {
      ide.cpp_builder = on;
    } else if (SameText(what, "ide64")) {
      ide.ide64 = on;
    } else {
      // A sign with nothing after it, as in "xe2+", ends up here too, with an empty switch name.
      throw SandboxUsageError("--ide: \"" + std::string(item) + "\" has the unknown switch \"" +
                              std::string(modifiers.substr(0, end)) +
                              "\"; use +win64, -win64, +cpp, -cpp, +ide64 or -ide64");
    }
    // What is left is either empty or begins with a sign again, which the front() test above
    // relies on. Since end is at least 1, every round shortens the text and the loop ends.
    modifiers.remove_prefix(end);
  }
  // The kind's limits are tested after all switches are applied, so the order of the switches does
  // not matter and only the final flags count.
  if (ide.kind == SandboxIde::Delphi7 && (ide.win64 || ide.cpp_builder)) {
    throw SandboxUsageError("--ide: Delphi 7 has neither a 64-bit compiler nor C++Builder (\"" +
                            std::string(item) + "\")");
  }
  if (ide.kind == SandboxIde::RadStudio2006 && (ide.win64 || ide.cpp_builder)) {
    throw SandboxUsageError(
        "--ide: the sandbox makes RAD Studio 2006 without a 64-bit compiler and "
        "without C++Builder (\"" +
        std::string(item) + "\")");
  }
  // Without Win64 there is no 64-bit IDE: -win64 takes it away too.
  if (!ide.win64) ide.ide64 = false;
  // The flag is tested after the clearing above, so "13-win64" passes with the 64-bit IDE off,
  // while "xe2+win64+ide64" still has it on and is refused.
  const bool ide64_kind = ide.kind == SandboxIde::RadStudio12 || ide.kind == SandboxIde::RadStudio13;
  if (ide.ide64 && !ide64_kind) {
    throw SandboxUsageError("--ide: only RAD Studio 12 and 13 have the 64-bit IDE (\"" + std::string(item) +
                            "\")");
  }
  return ide;
}

// The value of an option given as "--name value" or "--name=value".
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, std::size_t& index,
                                       std::string_view name) {
  const std::string& argument = arguments[index];
  if (argument == name) {
    if (index + 1 >= arguments.size()) throw SandboxUsageError(std::string(name) + " needs a value");
    // Moves the caller's index onto the value, so that its loop does not read the value as an
    // argument of its own. The value is taken as it stands, even if it begins with a dash.
    return arguments[++index];
  }
  // The "=" is part of the comparison, so a longer option that merely begins with the same letters
  // does not match. "--ide=" gives an empty string, not nullopt: the option was given, and the
  // caller judges the value.
  if (argument.starts_with(std::string(name) + "=")) return argument.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

std::vector<SandboxIde> ParseSandboxIdeList(const std::string& list) {
  std::vector<SandboxIde> ides;
  std::string_view rest = list;
  while (true) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string item = Trim(rest.substr(0, comma));
    // Catches an empty list as well as a leading, doubled or trailing comma: after "d7," the rest
    // is empty and the loop runs once more to get here.
    if (item.empty()) throw SandboxUsageError("--ide: the list \"" + list + "\" has an empty entry");
    const SandboxIde ide = ParseIde(item);
    // Compares kinds, not spelling or switches, so "xe2,d16" and "xe2,xe2+win64" both count as
    // naming an IDE twice.
    const bool twice = std::any_of(ides.begin(), ides.end(),
                                   [&](const SandboxIde& earlier) { return earlier.kind == ide.kind; });
    if (twice)
      throw SandboxUsageError("--ide: the list \"" + list + "\" names " + NameOf(ide.kind).display_name +
                              " twice");
    ides.push_back(ide);
    // Must come before the removal below, which would otherwise step one past the end. In "d7,xe2"
    // the first comma is at 2 and 3 characters go; then no comma is found in "xe2" and the loop
    // stops.
    if (comma == rest.size()) break;
    rest.remove_prefix(comma + 1);
  }
  return ides;
}

SandboxToolRequest ParseSandboxToolArguments(const std::vector<std::string>& arguments) {
  SandboxToolRequest request;
  std::vector<std::string> folders;
  bool ide_given = false;
  bool options_ended = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // The empty test has to precede the look at the first character. An empty argument counts as a
    // folder so that it gets its own message below, and a lone "-" is taken as a folder name.
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      folders.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      request.help = true;
    } else if (argument == "--force") {
      request.force = true;
    } else if (const auto list = OptionValue(arguments, index, "--ide")) {
      // Unlike --fail, which collects its values, --ide replaces the default IDEs, so a second
      // list would silently discard the first.
      if (ide_given) throw SandboxUsageError("--ide is given twice: name every IDE in one list");
      ide_given = true;
      request.ides = ParseSandboxIdeList(*list);
    } else if (const auto package = OptionValue(arguments, index, "--fail")) {
      // Only a blank name is refused here; whether such a package exists is not checked at this
      // point.
      if (Trim(*package).empty()) throw SandboxUsageError("--fail needs a package name");
      request.failing_packages.push_back(Trim(*package));
    } else {
      throw SandboxUsageError("unknown option \"" + argument + "\"");
    }
  }
  // Help needs no folder, so it returns before the folder checks. The loop has already run to its
  // end, so an unknown option is an error even beside --help.
  if (request.help) return request;
  if (folders.empty()) throw SandboxUsageError("name the folder to build the sandbox in");
  if (folders.size() > 1) {
    throw SandboxUsageError("one folder only, not \"" + folders[0] + "\" and \"" + folders[1] + "\"");
  }
  if (folders[0].empty()) throw SandboxUsageError("the folder name is empty");
  request.folder = folders[0];
  return request;
}

std::string DescribeSandboxIde(const SandboxIde& ide) {
  std::string text = NameOf(ide.kind).display_name;
  // Win64 is named without testing ide.win64, because parsing never leaves ide64 set without it.
  if (ide.ide64)
    return text + (ide.cpp_builder ? " (Win64, C++Builder, 64-bit IDE)" : " (Win64, 64-bit IDE)");
  if (ide.win64 && ide.cpp_builder) return text + " (Win64, C++Builder)";
  if (ide.win64) return text + " (Win64)";
  if (ide.cpp_builder) return text + " (C++Builder)";
  return text;
}

// The help is laid out by hand; the formatter must not reflow it.
// clang-format off
std::string SandboxToolHelp() {
  // The raw string needs its own delimiter: the eval example contains a parenthesis followed by a
  // quote, which would end a plain one.
  return R"help(Usage: quaystone-sandbox DIR [--ide LIST] [--fail PACKAGE]... [--force]

Builds in DIR a folder that stands for a Windows machine with IDEs on it, for
trying Quaystone on Linux: a registry file (DIR/registry.reg), one folder per
IDE with the compiler simulator as its compilers, the IDEs' settings in an
application-data folder, and the vendor's source tree for the built-in
catalogue (DIR/DevExpress VCL). DIR must be new or empty.

On standard output it prints the shell lines that point Quaystone at the
sandbox (QUAYSTONE_REGISTRY and APPDATA); everything else goes to standard
error. To build a sandbox and use it in the current shell:

  eval "$(quaystone-sandbox /tmp/machine)"
  quaystone-cli install --dir "/tmp/machine/DevExpress VCL" --win64 \
    --cpp-builder

Options:
  --ide LIST       the IDEs, separated by commas (default: d7,xe2,10.2):
                     d7            Delphi 7 (package suffix D7)
                     2006 or d10   Borland Developer Studio 2006, Win32
                                   only, its package outputs below
                                   $(BDSPROJECTSDIR) (RS10)
                     xe2 or d16    RAD Studio XE2, Win32 only (RS16)
                     10.2 or d25   RAD Studio 10.2 with Win64 and C++Builder
                                   (RS25)
                     12 or d29     RAD Studio 12 with Win64, C++Builder and
                                   the 64-bit IDE (RS29)
                     13 or d37     RAD Studio 13 with Win64, C++Builder and
                                   the 64-bit IDE (RS37)
                   A RAD Studio name may be followed by +win64 or -win64,
                   +cpp or -cpp and +ide64 or -ide64, which give or take the
                   64-bit compiler, the C++Builder personality and the 64-bit
                   IDE (12 and 13 only; it needs Win64): xe2+win64+cpp,
                   10.2-cpp, 13-ide64.
  --fail PACKAGE   makes the package fail to compile: a base name (cxGrid)
                   fails it in every IDE, a package name (cxGridRS25) in that
                   IDE only. Letter case is ignored. May be given more than
                   once.
  --force          rebuilds DIR when it holds a sandbox that quaystone-sandbox
                   built: the entries that the tool made there (listed in
                   DIR/.quaystone-sandbox) are deleted, with what was
                   installed into them, and the sandbox is built anew; other
                   files in DIR stay. A non-empty folder without that list is
                   never touched.
  --help           shows this text.

Exit codes: 0 built, 1 the build failed, 2 bad usage or a folder refused.
)help";
}
// clang-format on

}  // namespace quaystone
