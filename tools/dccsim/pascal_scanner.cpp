#include "pascal_scanner.h"

#include <cctype>
#include <set>

#include "base/encoding.h"
#include "base/text.h"
#include "compile_error.h"
#include "directive_expression.h"
#include "file_lookup.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

constexpr int kMaxIncludeDepth = 16;

bool IsIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string FirstWord(std::string_view text) {
  const std::size_t end = text.find_first_of(" \t\r\n");
  return std::string(text.substr(0, end));
}

class Scanner {
 public:
  explicit Scanner(const ScanSettings& settings) : settings_(settings) {
    for (const std::string& symbol : settings.defines) defines_.insert(UpperCase(symbol));
  }

  ScannedSource Scan(const std::string& path, const std::string& display_name) {
    ScanFile(path, display_name, 0);
    return std::move(result_);
  }

 private:
  struct ConditionalFrame {
    bool parent_active;
    bool taken;   // a branch of this conditional was or is active
    bool active;  // the current branch is active
    SourceLocation where;
  };

  bool Active() const { return conditionals_.empty() || conditionals_.back().active; }
  bool Defined(std::string_view symbol) const { return defines_.count(UpperCase(symbol)) != 0; }

  void Print(const std::string& line) const {
    if (settings_.print) settings_.print(line);
  }
  void ReportError(const SourceLocation& where, const std::string& message) {
    Print(FormatLocation(where) + " Error: " + message);
    ++result_.error_count;
  }

  void ScanFile(const std::string& path, const std::string& display_name, int depth) {
    const std::string text = DecodeText(ReadFileBytes(path), UnmarkedText::Windows1252);
    result_.line_count += CountLines(text);
    const std::size_t open_conditionals = conditionals_.size();
    file_ = display_name;
    folder_ = ExtractFilePath(path);
    depth_ = depth;
    text_ = &text;
    position_ = 0;
    line_ = 1;
    while (position_ < text.size()) Step();
    if (conditionals_.size() > open_conditionals) {
      ReportError(conditionals_[open_conditionals].where, "E2280 Unterminated conditional directive");
      conditionals_.resize(open_conditionals);
    }
  }

  char At(std::size_t index) const { return index < text_->size() ? (*text_)[index] : '\0'; }
  SourceLocation Here() const { return {file_, line_}; }

  // Moves past one character, counting line ends (CR LF, LF or a lone CR).
  void Advance() {
    const char c = At(position_);
    ++position_;
    if (c == '\n' || (c == '\r' && At(position_) != '\n')) ++line_;
  }

  void Step() {
    const char c = At(position_);
    if (static_cast<unsigned char>(c) <= ' ') {
      Advance();
    } else if (c == '{') {
      Comment(1, "}");
    } else if (c == '(' && At(position_ + 1) == '*') {
      Comment(2, "*)");
    } else if (c == '/' && At(position_ + 1) == '/') {
      while (position_ < text_->size() && At(position_) != '\n' && At(position_) != '\r') ++position_;
    } else {
      Token();
    }
  }

  void Comment(std::size_t opener, std::string_view closer) {
    const SourceLocation where = Here();
    const std::size_t body_start = position_ + opener;
    const std::size_t end = text_->find(closer, body_start);
    if (end == std::string::npos) {
      throw CompileError(FormatLocation(where) +
                         " Fatal: Unexpected end of file in comment started on line " +
                         std::to_string(where.line));
    }
    const std::string body = text_->substr(body_start, end - body_start);
    while (position_ < end + closer.size()) Advance();
    if (!body.empty() && body[0] == '$') Directive(body.substr(1), where);
  }

  void Token() {
    const SourceLocation where = Here();
    const char c = At(position_);
    SourceToken token;
    token.where = where;
    const std::size_t start = position_;
    if (c == '\'') {
      token.kind = SourceToken::Kind::String;
      ++position_;
      for (;;) {
        const char d = At(position_);
        if (d == '\0' || d == '\n' || d == '\r') {
          if (Active()) ReportError(where, "E2052 Unterminated string");
          break;
        }
        ++position_;
        if (d == '\'') {
          if (At(position_) != '\'') break;
          ++position_;
        }
        token.text.push_back(d);
      }
    } else if (IsIdentifierStart(c)) {
      token.kind = SourceToken::Kind::Identifier;
      while (IsIdentifierChar(At(position_))) ++position_;
      token.text = text_->substr(start, position_ - start);
    } else if (IsDigit(c) || (c == '$' && std::isxdigit(static_cast<unsigned char>(At(position_ + 1))))) {
      token.kind = SourceToken::Kind::Number;
      ++position_;
      while (std::isxdigit(static_cast<unsigned char>(At(position_))) ||
             (At(position_) == '.' && IsDigit(At(position_ + 1)))) {
        ++position_;
      }
      token.text = text_->substr(start, position_ - start);
    } else {
      const std::string two = text_->substr(position_, 2);
      const bool pair = two == ":=" || two == "<=" || two == ">=" || two == "<>" || two == "..";
      position_ += pair ? 2 : 1;
      token.text = text_->substr(start, position_ - start);
    }
    if (Active()) result_.tokens.push_back(std::move(token));
  }

  void Directive(const std::string& body, const SourceLocation& where) {
    std::size_t name_end = 0;
    while (name_end < body.size() &&
           (std::isalnum(static_cast<unsigned char>(body[name_end])) || body[name_end] == '_')) {
      ++name_end;
    }
    const std::string name = UpperCase(body.substr(0, name_end));
    const std::string argument = Trim(body.substr(name_end));
    if (HandleConditional(name, argument, where)) return;
    if (!Active()) return;
    if (name == "DEFINE") {
      defines_.insert(UpperCase(FirstWord(argument)));
    } else if (name == "UNDEF") {
      defines_.erase(UpperCase(FirstWord(argument)));
    } else if ((name == "I" || name == "INCLUDE") && !argument.empty() && argument[0] != '+' &&
               argument[0] != '-') {
      Include(DirectiveText(argument), where);
    } else if (name == "MESSAGE") {
      Message(argument, where);
    } else {
      result_.directives.push_back({name, argument, where});
    }
  }

  bool Condition(const std::string& expression, const SourceLocation& where) {
    try {
      return EvaluateCondition(
          expression, [this](std::string_view symbol) { return Defined(symbol); },
          settings_.compiler_version);
    } catch (const ExpressionError& error) {
      ReportError(where, error.what());
      return false;
    }
  }

  // Handles the conditional directives; false for every other one.
  bool HandleConditional(const std::string& name, const std::string& argument, const SourceLocation& where) {
    if (name == "IFDEF" || name == "IFNDEF" || name == "IF" || name == "IFOPT") {
      const bool parent = Active();
      bool active = false;
      if (parent && name == "IFDEF") active = Defined(FirstWord(argument));
      if (parent && name == "IFNDEF") active = !Defined(FirstWord(argument));
      if (parent && name == "IF") active = Condition(argument, where);
      conditionals_.push_back({parent, active, active, where});
      return true;
    }
    if (name != "ELSEIF" && name != "ELSE" && name != "ENDIF" && name != "IFEND") return false;
    if (conditionals_.empty()) {
      if (Active()) ReportError(where, "Misplaced conditional directive $" + name);
      return true;
    }
    ConditionalFrame& top = conditionals_.back();
    if (name == "ELSEIF") {
      top.active = !top.taken && top.parent_active && Condition(argument, where);
      top.taken = top.taken || top.active;
    } else if (name == "ELSE") {
      top.active = top.parent_active && !top.taken;
      top.taken = true;
    } else {
      conditionals_.pop_back();
    }
    return true;
  }

  void Include(const std::string& name, const SourceLocation& where) {
    std::vector<std::string> folders = {ExcludeTrailingPathDelimiter(folder_)};
    folders.insert(folders.end(), settings_.include_folders.begin(), settings_.include_folders.end());
    const std::optional<std::string> found = FindFileInFolders(NativePath(name), folders);
    if (!found) throw CompileError(FormatLocation(where) + " Fatal: F1026 File not found: '" + name + "'");
    if (depth_ >= kMaxIncludeDepth) {
      throw CompileError(FormatLocation(where) + " Fatal: Include files nested too deeply: '" + name + "'");
    }
    const std::string saved_file = file_;
    const std::string saved_folder = folder_;
    const std::string* saved_text = text_;
    const std::size_t saved_position = position_;
    const int saved_line = line_;
    const int saved_depth = depth_;
    ScanFile(*found, name, depth_ + 1);
    file_ = saved_file;
    folder_ = saved_folder;
    text_ = saved_text;
    position_ = saved_position;
    line_ = saved_line;
    depth_ = saved_depth;
  }

  void Message(const std::string& argument, const SourceLocation& where) {
    const std::string kind = UpperCase(FirstWord(argument));
    std::string rest = argument;
    std::string label = "Hint";
    if (kind == "HINT" || kind == "WARN" || kind == "ERROR" || kind == "FATAL") {
      rest = argument.substr(kind.size());
      label = kind == "HINT" ? "Hint" : kind == "WARN" ? "Warning" : kind == "ERROR" ? "Error" : "Fatal";
    }
    const std::string line = FormatLocation(where) + " " + label + ": " + DirectiveText(rest);
    if (label == "Fatal") throw CompileError(line);
    Print(line);
    if (label == "Error") ++result_.error_count;
  }

  const ScanSettings& settings_;
  std::set<std::string> defines_;
  std::vector<ConditionalFrame> conditionals_;
  ScannedSource result_;

  // The file being read.
  std::string file_;
  std::string folder_;
  const std::string* text_ = nullptr;
  std::size_t position_ = 0;
  int line_ = 1;
  int depth_ = 0;
};

}  // namespace

std::string DirectiveText(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty() || trimmed[0] != '\'') return trimmed;
  std::string value;
  for (std::size_t i = 1; i < trimmed.size(); ++i) {
    if (trimmed[i] == '\'') {
      if (i + 1 < trimmed.size() && trimmed[i + 1] == '\'') {
        value.push_back('\'');
        ++i;
        continue;
      }
      break;
    }
    value.push_back(trimmed[i]);
  }
  return value;
}

ScannedSource ScanSource(const std::string& path, const std::string& display_name,
                         const ScanSettings& settings) {
  return Scanner(settings).Scan(path, display_name);
}

}  // namespace quaystone::dccsim
