#pragma once

#include <functional>
#include <string>

#include "compiler_identity.h"
#include "compiler_options.h"

namespace quaystone::dccsim {

using PrintLine = std::function<void(const std::string& line)>;

// Compiles the package (or program) at source_path as the real compiler
// does, printing the progress lines (unless quiet), the messages and the
// summary. A fatal failure raises a CompileError with its message line and
// writes nothing; answers false when errors were printed (nothing written
// then either), true when the outputs were written. With parse_only the
// source is read and described instead of compiled.
bool CompileProject(const std::string& source_path, const CompilerOptions& options,
                    const CompilerIdentity& identity, const PrintLine& print);

}  // namespace quaystone::dccsim
