#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quaystone::dccsim {

// Exit codes: 0 compiled (or help and version shown), 1 the compile failed
// or no source file was given (the banner and the syntax line are shown),
// 2 the arguments cannot make a compile (more than one source file, a bad
// simulator switch).
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitCompileFailure = 1;
inline constexpr int kExitBadUsage = 2;

// One run of the compiler: program_path is argv[0], arguments the rest. The
// switches of the compiler's default configuration file (program name +
// ".cfg" beside the program, unless --no-config) come first, then those of
// the project's configuration file (the source's name with ".cfg", beside
// it), then the command line's. Everything is printed to out.
int RunCompiler(const std::string& program_path, const std::vector<std::string>& arguments,
                std::ostream& out);

// A run that does no work (DCCSIM_NO_WORK=1): the arguments are parsed, the
// banner printed, and a package source's .dcp and .bpl (named with the
// library suffix that the source declares) written empty where -LN and -LE
// say, so that an install finds the binary it registers. Nothing else is
// read, checked or written: no configuration file, required package or unit.
// Exit code 0; 1 when the source is missing or an output cannot be written
// (the compiler's message printed); 2 when --dccsim-platform names no
// platform, as then there is no banner to print. Benchmarks time it to tell
// the launch of a compiler from what a compile does.
int RunWithoutWork(const std::string& program_path, const std::vector<std::string>& arguments,
                   std::ostream& out);

}  // namespace quaystone::dccsim
