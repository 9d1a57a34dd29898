/*
 * Runs the simulator from arguments to exit code, in two forms that share StartRun, which parses
 * the command line, identifies the compiler and prints its banner. RunCompiler then layers the
 * configuration files under the command line and hands the result to CompileProject.
 * RunWithoutWork reads no configuration file and compiles nothing; for a package it works out the
 * two binary names and creates them empty. Both report failures as printed lines and turn them
 * into exit codes.
 */
#include "driver.h"

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "compile_error.h"
#include "compile_project.h"
#include "compiler_identity.h"
#include "compiler_options.h"
#include "config_file.h"
#include "file_lookup.h"
#include "installations/package_source.h"
#include "output_writer.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

constexpr const char* kHelp[] = {
    "  -$<letter><state>  compiler directive (accepted, not simulated)",
    "  -A<unit>=<alias>   set unit alias        -B  build all units",
    "  -D<syms>           define conditionals   -E<path>  EXE/DLL output directory",
    "  -I<paths>          include directories   -JL  package .lib, .bpi and all .hpp files for C++",
    "  -LE<path>          package .bpl output directory",
    "  -LN<path>          package .dcp output directory",
    "  -NU<path>, -N0<path>  unit .dcu output directory",
    "  -NH<path>          unit .hpp output directory",
    "  -NO<path>          unit .obj output directory",
    "  -NB<path>          unit .bpi output directory",
    "  -NS<namespaces>    namespace search path",
    "  -Q                 quiet compile         -R<paths>  resource directories",
    "  -U<paths>          unit directories",
    "  --no-config        do not load the default configuration file",
    "  --dccsim-platform=Win32|Win64  build for that platform whatever the program's name",
    "  --dccsim-parse-only  read the source and print what it declares; compile nothing",
};

// Normalizing is lexical: ".." parts are folded without asking the file system. A failure gives an
// empty path instead of an exception.
std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  return FromFsPath(std::filesystem::absolute(ToFsPath(path), ignored).lexically_normal());
}

// The source file that the argument names: as given, else with ".dpk" or
// ".dpr" added when it has no extension; letter case ignored.
std::optional<std::string> LocateSource(const std::string& argument) {
  const std::string path = AbsolutePath(NativePath(argument));
  std::vector<std::string> candidates = {path};
  // "Main" is tried as "Main", "Main.dpk" and "Main.dpr", in that order, so a package wins over a
  // program of the same name. "Main.v2" already has an extension and is tried as it stands.
  if (ExtractFileExt(path).empty()) candidates.insert(candidates.end(), {path + ".dpk", path + ".dpr"});
  for (const std::string& candidate : candidates) {
    std::optional<std::string> found = ResolveExistingPath(candidate);
    if (found && FileExists(*found)) return found;
  }
  return std::nullopt;
}

void ApplyConfigFile(CompilerOptions& options, const std::string& path) {
  for (const std::string& argument : ReadConfigFile(path)) {
    // Keeps sources out of the configuration file: RunCompiler checks for exactly one source on
    // the command line, and one added here would slip past that check.
    if (!argument.empty() && argument[0] != '-') {
      options.warnings.push_back("dccsim: Warning: '" + argument + "' in " + path +
                                 " is not a switch, ignored");
      continue;
    }
    ApplyArgument(options, argument);
  }
}

// The start of every run: the command line parsed and the banner of the
// compiler that the program stands for printed.
struct RunStart {
  // Holds the command line alone, without any configuration file's switches.
  CompilerOptions command_line;
  CompilerIdentity identity;
};

// Nothing, with the message printed, when --dccsim-platform names no platform.
std::optional<RunStart> StartRun(const std::string& program_path, const std::vector<std::string>& arguments,
                                 const PrintLine& print) {
  RunStart start;
  // Must come before IdentifyCompiler, which needs the platform override found here.
  for (const std::string& argument : arguments) ApplyArgument(start.command_line, argument);
  try {
    start.identity = IdentifyCompiler(program_path, start.command_line.platform_override);
  } catch (const UsageError& error) {
    print(error.what());
    return std::nullopt;
  }
  for (const std::string& line : start.identity.banner) print(line);
  return start;
}

// Empty files hold nothing that a crash could cut in half: plain writes,
// without the flush to disk that would cost more than the launch. Nothing is
// written unless every folder exists; false after the compiler's message.
bool WriteEmptyFiles(const std::vector<std::string>& paths, const PrintLine& print) {
  // All folders are checked before the first file is opened, so a missing folder for the second
  // file does not leave the first one behind.
  for (const std::string& path : paths) {
    if (!DirectoryExists(ExtractFilePath(path))) {
      print("Fatal: F1039 Could not create output file '" + path + "'");
      return false;
    }
  }
  for (const std::string& path : paths) {
    // The temporary stream closes at once; trunc also empties a file left by an earlier run.
    if (!std::ofstream(ToFsPath(path), std::ios::binary | std::ios::trunc)) {
      print("Fatal: F1039 Could not create output file '" + path + "'");
      return false;
    }
  }
  return true;
}

// The function keeps a reference to the stream, so the stream must outlive it. Lines end in '\n'
// without a flush.
PrintLine PrintTo(std::ostream& out) {
  return [&out](const std::string& line) { out << line << '\n'; };
}

}  // namespace

int RunWithoutWork(const std::string& program_path, const std::vector<std::string>& arguments,
                   std::ostream& out) {
  const PrintLine print = PrintTo(out);
  const std::optional<RunStart> start = StartRun(program_path, arguments, print);
  if (!start) return kExitBadUsage;
  const CompilerOptions& command_line = start->command_line;
  // With no source, or more than one, there is nothing to create, and the run still counts as a
  // success.
  if (command_line.sources.size() != 1) return kExitSuccess;
  const std::optional<std::string> source = LocateSource(command_line.sources[0]);
  if (!source) {
    print("Fatal: F1026 File not found: '" + command_line.sources[0] + "'");
    return kExitCompileFailure;
  }
  // Just packages get files; for any other source the run ends here.
  if (!SameText(ExtractFileExt(*source), ".dpk")) return kExitSuccess;
  try {
    // The binary's name carries the library suffix, which an install reads
    // from the source as the compiler does before it registers the binary.
    CompilerSymbols symbols{start->identity.predefined_symbols, start->identity.compiler_version_number};
    // The -D symbols count too, because a suffix may be declared inside a conditional.
    symbols.defines.insert(symbols.defines.end(), command_line.defines.begin(), command_line.defines.end());
    const LibSuffix declared = ParseLibSuffix(ReadPackageSourceText(*source), symbols);
    const std::string lib_suffix = declared.automatic ? start->identity.package_version : declared.text;
    const PackageFilePaths paths = PlanPackageFilePaths(*source, lib_suffix, command_line);
    // The package is not checked for errors; the files appear as soon as their names are known and
    // their folders exist.
    if (!WriteEmptyFiles({paths.dcp, paths.bpl}, print)) return kExitCompileFailure;
  } catch (const Error& error) {
    print(std::string("Fatal: ") + error.what());
    return kExitCompileFailure;
  }
  return kExitSuccess;
}

int RunCompiler(const std::string& program_path, const std::vector<std::string>& arguments,
                std::ostream& out) {
  const PrintLine print = PrintTo(out);
  const std::optional<RunStart> start = StartRun(program_path, arguments, print);
  if (!start) return kExitBadUsage;
  const CompilerOptions& command_line = start->command_line;
  const CompilerIdentity& identity = start->identity;
  // Help wins over everything that follows, even over a missing source.
  if (command_line.show_help) {
    print("Syntax: " + identity.program_name + " [options] filename [options]");
    for (const char* line : kHelp) print(line);
    return kExitSuccess;
  }
  // --version together with a source goes on to compile it; the banner has already been printed.
  if (command_line.show_version && command_line.sources.empty()) return kExitSuccess;
  if (command_line.sources.empty()) {
    print("Syntax: " + identity.program_name + " [options] filename [options]");
    return kExitCompileFailure;
  }
  if (command_line.sources.size() > 1) {
    print("dccsim: one source file only, not '" + command_line.sources[0] + "' and '" +
          command_line.sources[1] + "'");
    return kExitBadUsage;
  }

  const std::optional<std::string> source = LocateSource(command_line.sources[0]);
  if (!source) {
    print("Fatal: F1026 File not found: '" + command_line.sources[0] + "'");
    return kExitCompileFailure;
  }
  // Starts afresh, because the configuration files must be applied before the command line for its
  // switches to win. The parse in StartRun was needed earlier to find the source, the platform and
  // --no-config.
  CompilerOptions options;
  if (!command_line.no_config) {
    ApplyConfigFile(options, CombinePath(identity.program_folder, identity.program_name + ".cfg"));
  }
  // Read even with --no-config, which skips just the file beside the program. Being applied
  // second, the project's file overrides the program's.
  ApplyConfigFile(options, ChangeFileExt(*source, ".cfg"));
  // Applied last: a -LE here replaces one from either file, while -U folders are searched after
  // those from the files.
  for (const std::string& argument : arguments) ApplyArgument(options, argument);
  // Warnings of the first parse are not printed, so one about a command-line switch appears once.
  for (const std::string& warning : options.warnings) print(warning);

  try {
    return CompileProject(*source, options, identity, print) ? kExitSuccess : kExitCompileFailure;
  } catch (const CompileError& error) {
    print(error.what());
  } catch (const Error& error) {
    print(std::string("Fatal: ") + error.what());
  }
  return kExitCompileFailure;
}

}  // namespace quaystone::dccsim
