#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone::dccsim {

// What the switches of one compile ask for. Folder lists keep the order in
// which the switches gave them; an output folder left empty means the
// compiler's default for it.
struct CompilerOptions {
  std::vector<std::string> sources;

  bool quiet = false;                            // -Q
  bool package_cpp_outputs = false;              // -JL: .hpp and .obj per unit, .bpi and .lib per package
  bool unit_cpp_outputs = false;                 // -JP...: .hpp and .obj per unit
  bool no_config = false;                        // --no-config
  bool show_help = false;                        // --help
  bool show_version = false;                     // --version
  bool parse_only = false;                       // --dccsim-parse-only
  std::optional<std::string> platform_override;  // --dccsim-platform=

  std::vector<std::string> unit_folders;        // -U
  std::vector<std::string> include_folders;     // -I
  std::vector<std::string> resource_folders;    // -R
  std::vector<std::string> object_folders;      // -O
  std::vector<std::string> namespaces;          // -NS
  std::vector<std::string> defines;             // -D
  std::vector<std::string> unit_aliases;        // -A
  std::vector<std::string> directive_switches;  // -$

  std::string exe_output;  // -E
  std::string bpl_output;  // -LE
  std::string dcp_output;  // -LN
  std::string dcu_output;  // -NU, -N0 (and the older -N)
  std::string hpp_output;  // -NH
  std::string obj_output;  // -NO
  std::string bpi_output;  // -NB

  // One line for each argument that the simulator does not know.
  std::vector<std::string> warnings;
};

// Applies one argument as the real compiler reads it: a switch begins with
// "-" (the real compiler also takes "/", which cannot be told from a path
// here), its letters in any case and its value glued to it; folder lists are
// separated by ";". Anything else is a source file.
void ApplyArgument(CompilerOptions& options, std::string_view argument);

// The entries of a ";"-separated list, with double quotes removed and blanks
// at both ends trimmed; empty entries dropped.
std::vector<std::string> SplitList(std::string_view list);

}  // namespace quaystone::dccsim
