#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installations/pascal_tokens.h"
#include "source_location.h"

namespace quaystone::dccsim {

struct SourceToken {
  enum class Kind { Identifier, String, Number, Symbol };
  Kind kind = Kind::Symbol;
  // Identifiers as written; strings without their quotes (with '' made one ').
  std::string text;
  SourceLocation where;
};

// A compiler directive in the active part of a source that the scanner leaves
// to its reader ({$LIBSUFFIX '250'}, {$DESIGNONLY}, {$R *.res}, ...).
struct SourceDirective {
  std::string name;  // upper case
  std::string argument;
  SourceLocation where;
};

struct ScanSettings {
  // The conditional symbols defined before the source starts.
  std::vector<std::string> defines;
  // Searched for {$I} files after the including file's own folder.
  std::vector<std::string> include_folders;
  double compiler_version = 0;
  // Receives the hint, warning and error lines.
  std::function<void(const std::string& line)> print;
};

struct ScannedSource {
  std::vector<SourceToken> tokens;
  std::vector<SourceDirective> directives;
  // The lines of the file and of the files it includes.
  int line_count = 0;
  // The error lines printed; the compile fails when there is any.
  int error_count = 0;
};

// Reads a Pascal source as the compiler does: comments { }, (* *) and //,
// strings, and the directives. It follows {$IFDEF}, {$IFNDEF}, {$IF},
// {$ELSEIF}, {$ELSE}, {$ENDIF}, {$IFEND} ({$IFOPT} counts as false), keeps
// {$DEFINE} and {$UNDEF}, reads {$I} / {$INCLUDE} files in place and reports
// {$MESSAGE [HINT|WARN|ERROR|FATAL] 'text'}. Everything in an inactive branch
// is skipped. The text is UTF-8, UTF-16LE or UTF-16BE with a byte-order
// mark, else Windows-1252. display_name names the file in messages. A fatal message or a
// missing include file raises a CompileError with the message line.
ScannedSource ScanSource(const std::string& path, const std::string& display_name,
                         const ScanSettings& settings);

}  // namespace quaystone::dccsim
