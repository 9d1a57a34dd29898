#pragma once

#include <string>
#include <vector>

#include "compiler_identity.h"
#include "compiler_options.h"
#include "package_lookup.h"
#include "project_source.h"

namespace quaystone::dccsim {

struct OutputFile {
  std::string path;
  std::string text;
};

struct BuiltProject {
  const ProjectSource& project;
  std::string source_path;
  // The suffix of the package binary's name, AUTO resolved.
  std::string lib_suffix;
  const std::vector<FoundUnit>& units;
};

// Where a package's symbol file (name + ".dcp", in -LN) and binary (name +
// LIBSUFFIX + ".bpl", in -LE) go; both folders default to the source's.
struct PackageFilePaths {
  std::string dcp;
  std::string bpl;
};
PackageFilePaths PlanPackageFilePaths(const std::string& source_path, const std::string& lib_suffix,
                                      const CompilerOptions& options);

// The files that a successful compile writes, where the switches say:
// - a package: the binary (file name + LIBSUFFIX + ".bpl") in -LE, the
//   symbol file (.dcp) in -LN, both by default in the source's folder;
//   a program: .exe (a library: .dll) in -E, by default the source's folder;
// - one .dcu per unit in -NU / -N0, by default the unit source's folder;
// - with -JL or -JP: one .hpp per unit in -NH and one .obj (Win64: .o) in -NO,
//   both by default beside the unit's .dcu; with -JL for a package also the
//   .bpi and the import library .lib (Win64: .a) in -NB, by default beside
//   the .dcp.
// The outputs are named after the source file, as the real compiler does.
std::vector<OutputFile> PlanOutputs(const BuiltProject& built, const CompilerOptions& options,
                                    const CompilerIdentity& identity);

// Writes the files. The real compiler creates no output folder: when one is
// missing, nothing is written and a CompileError
// "Fatal: F1039 Could not create output file '<path>'" names the first file.
void WriteOutputs(const std::vector<OutputFile>& files);

}  // namespace quaystone::dccsim
