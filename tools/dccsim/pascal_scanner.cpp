/*
 * Turns a Pascal source and its include files into one flat list of tokens and directives, each
 * with the file and line it came from. ScanFile reads a file and passes directives to Directive,
 * which lets the conditional evaluator have them first; an include leads back into ScanFile, so
 * the included tokens land at the point of the directive. Result and conditional state are shared
 * by all files of a scan, while file_, folder_ and depth_ describe the current one. Errors are
 * printed and counted, and fatal ones end the scan with a CompileError.
 */
#include "pascal_scanner.h"

#include "base/encoding.h"
#include "base/text.h"
#include "compile_error.h"
#include "file_lookup.h"
#include "installations/pascal_conditionals.h"
#include "installations/pascal_tokens.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

// The main file has depth 0, so an include is refused once the file holding it is at depth 16.
// This also ends the recursion of a file that includes itself.
constexpr int kMaxIncludeDepth = 16;

SourceToken::Kind KindOf(PascalToken::Kind kind) {
  switch (kind) {
    case PascalToken::Kind::Identifier:
      return SourceToken::Kind::Identifier;
    case PascalToken::Kind::String:
      return SourceToken::Kind::String;
    case PascalToken::Kind::Number:
      return SourceToken::Kind::Number;
    case PascalToken::Kind::Symbol:
    // ScanFile handles directives before it asks for a kind, so they do not reach this function.
    case PascalToken::Kind::Directive:
      break;
  }
  return SourceToken::Kind::Symbol;
}

// Reads the tokens with the core's Pascal token reader and conditional
// evaluator, the ones that Quaystone reads package sources with, so that the
// simulator and Quaystone see the same requires clause and library suffix.
class Scanner {
 public:
  explicit Scanner(const ScanSettings& settings)
      : settings_(settings),
        conditionals_({settings.defines, settings.compiler_version},
                      [this](int line, const std::string& message) {
                        // file_ is read when the callback runs, so the error names the file being
                        // scanned at that moment.
                        ReportError({file_, line}, message);
                      }) {}

  ScannedSource Scan(const std::string& path, const std::string& display_name) {
    ScanFile(path, display_name, 0);
    // The result is moved out, so a Scanner serves one scan.
    return std::move(result_);
  }

 private:
  void Print(const std::string& line) const {
    if (settings_.print) settings_.print(line);
  }
  void ReportError(const SourceLocation& where, const std::string& message) {
    Print(FormatLocation(where) + " Error: " + message);
    ++result_.error_count;
  }

  void ScanFile(const std::string& path, const std::string& display_name, int depth) {
    const std::string text = DecodeSourceText(ReadFileBytes(path));
    // Included files add to the same total, once for each time they are included.
    result_.line_count += CountLines(text);
    // An include may start inside conditionals of the file around it; those are not its own to
    // close. Entered with one open and left with three, it reports one error and closes the two it
    // opened.
    const std::size_t open_conditionals = conditionals_.OpenCount();
    file_ = display_name;
    folder_ = ExtractFilePath(path);
    depth_ = depth;
    const PascalTokens read = ReadPascalTokens(text);
    for (const PascalToken& token : read.tokens) {
      // Directives are passed on even in skipped code, because the $ELSE or $ENDIF that ends the
      // skipping is one of them.
      if (token.kind == PascalToken::Kind::Directive) {
        Directive(token);
      } else if (conditionals_.Active()) {
        if (token.unterminated) ReportError({file_, token.line}, "E2052 Unterminated string");
        result_.tokens.push_back({KindOf(token.kind), token.text, {file_, token.line}});
      }
    }
    // Checked after the loop, so that messages from the text before the comment still come out.
    if (read.unterminated_comment_line) {
      const int line = *read.unterminated_comment_line;
      throw CompileError(FormatLocation({file_, line}) +
                         " Fatal: Unexpected end of file in comment started on line " + std::to_string(line));
    }
    if (conditionals_.OpenCount() > open_conditionals) {
      ReportError({file_, conditionals_.OpenedOnLine(open_conditionals)},
                  "E2280 Unterminated conditional directive");
      conditionals_.CloseTo(open_conditionals);
    }
  }

  void Directive(const PascalToken& directive) {
    // Apply must come before the test of Active: conditionals are needed in skipped code too,
    // while other directives there have no effect.
    if (conditionals_.Apply(directive) || !conditionals_.Active()) return;
    const SourceLocation where{file_, directive.line};
    const std::string& name = directive.text;
    const std::string& argument = directive.argument;
    // {$I+} and {$I-} switch I/O checking and name no file, so they are recorded as plain
    // directives.
    if ((name == "I" || name == "INCLUDE") && !argument.empty() && argument[0] != '+' && argument[0] != '-') {
      Include(DirectiveText(argument), where);
    } else if (name == "MESSAGE") {
      Message(argument, where);
    } else {
      result_.directives.push_back({name, argument, where});
    }
  }

  void Include(const std::string& name, const SourceLocation& where) {
    // The folder of the including file is searched before the configured ones.
    std::vector<std::string> folders = {ExcludeTrailingPathDelimiter(folder_)};
    folders.insert(folders.end(), settings_.include_folders.begin(), settings_.include_folders.end());
    const std::optional<std::string> found = FindFileInFolders(NativePath(name), folders);
    if (!found) throw CompileError(FormatLocation(where) + " Fatal: F1026 File not found: '" + name + "'");
    if (depth_ >= kMaxIncludeDepth) {
      throw CompileError(FormatLocation(where) + " Fatal: Include files nested too deeply: '" + name + "'");
    }
    // ScanFile overwrites these three. Without restoring them, the rest of this file would report
    // the included file's name and look for its own includes in the wrong folder.
    const std::string saved_file = file_;
    const std::string saved_folder = folder_;
    const int saved_depth = depth_;
    ScanFile(*found, name, depth_ + 1);
    file_ = saved_file;
    folder_ = saved_folder;
    depth_ = saved_depth;
  }

  void Message(const std::string& argument, const SourceLocation& where) {
    const std::size_t word_end = argument.find_first_of(" \t\r\n");
    const std::string kind = UpperCase(argument.substr(0, word_end));
    std::string rest = argument;
    // Without a known first word the whole argument is the text of a hint: WARN 'old' prints a
    // warning, 'old' alone a hint.
    std::string label = "Hint";
    if (kind == "HINT" || kind == "WARN" || kind == "ERROR" || kind == "FATAL") {
      rest = argument.substr(kind.size());
      label = kind == "HINT" ? "Hint" : kind == "WARN" ? "Warning" : kind == "ERROR" ? "Error" : "Fatal";
    }
    const std::string line = FormatLocation(where) + " " + label + ": " + DirectiveText(rest);
    // A fatal message travels in the exception and is not printed here; an error is printed and
    // counted, and the scan goes on.
    if (label == "Fatal") throw CompileError(line);
    Print(line);
    if (label == "Error") ++result_.error_count;
  }

  // Held by reference, so the settings must outlive the scanner.
  const ScanSettings& settings_;
  PascalConditionals conditionals_;
  ScannedSource result_;

  // The file being read.
  std::string file_;
  std::string folder_;
  int depth_ = 0;
};

}  // namespace

ScannedSource ScanSource(const std::string& path, const std::string& display_name,
                         const ScanSettings& settings) {
  return Scanner(settings).Scan(path, display_name);
}

}  // namespace quaystone::dccsim
