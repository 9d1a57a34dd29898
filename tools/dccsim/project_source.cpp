/*
 * Turns the tokens of one scanned source into a ProjectSource in a forward pass, then applies the
 * directives. Read drives a shared cursor, position_: the header comes first and fixes the kind,
 * which decides whether the main loop looks for requires and contains or for uses. A clause reader
 * starts on the token after its keyword and leaves the cursor behind the closing semicolon. A
 * token that does not fit the header or a clause ends the read with a CompileError located at the
 * cursor.
 */
#include "project_source.h"

#include "base/text.h"
#include "compile_error.h"

namespace quaystone::dccsim {
namespace {

// A null token means the cursor has passed the last one. The result ends the message of Expected,
// as in "Identifier expected but ';' found".
std::string Describe(const SourceToken* token) {
  if (!token) return "end of file";
  switch (token->kind) {
    case SourceToken::Kind::Identifier:
      return "identifier '" + token->text + "'";
    case SourceToken::Kind::String:
      return "string constant";
    case SourceToken::Kind::Number:
      return "number";
    case SourceToken::Kind::Symbol:
      break;
  }
  return "'" + token->text + "'";
}

// Keeps references to the scanned vectors, so the ScannedSource must outlive the reader. One
// reader serves one Read, since neither position_ nor project_ is reset.
class ProjectReader {
 public:
  ProjectReader(const ScannedSource& scanned, const std::string& display_name)
      : tokens_(scanned.tokens), directives_(scanned.directives), file_(display_name) {}

  ProjectSource Read() {
    ReadHeader();
    while (const SourceToken* token = Peek()) {
      // The first end closes the search for clauses; a source without one is walked to its last
      // token.
      if (IsWord(token, "end")) break;
      // Moving on before the word is examined puts the clause readers on their first entry and
      // keeps an unrelated token from stalling the loop.
      ++position_;
      if (token->kind != SourceToken::Kind::Identifier) continue;
      if (project_.kind == ProjectSource::Kind::Package && SameText(token->text, "requires")) {
        ReadRequires();
      } else if ((project_.kind == ProjectSource::Kind::Package && SameText(token->text, "contains")) ||
                 (project_.kind != ProjectSource::Kind::Package && SameText(token->text, "uses"))) {
        ReadUnits();
      }
    }
    ReadDirectives();
    return project_;
  }

 private:
  const SourceToken* Peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
  static bool IsWord(const SourceToken* token, std::string_view word) {
    return token && token->kind == SourceToken::Kind::Identifier && SameText(token->text, word);
  }
  static bool IsSymbol(const SourceToken* token, std::string_view symbol) {
    return token && token->kind == SourceToken::Kind::Symbol && token->text == symbol;
  }
  SourceLocation Where(const SourceToken* token) const {
    if (token) return token->where;
    return tokens_.empty() ? SourceLocation{file_, 1} : tokens_.back().where;
  }
  [[noreturn]] void Expected(std::string_view what) const {
    const SourceToken* token = Peek();
    throw CompileError(FormatLocation(Where(token)) + " Error: E2029 " + std::string(what) +
                       " expected but " + Describe(token) + " found");
  }

  // Name or Name.Part.Part.
  std::string ReadDottedName() {
    const SourceToken* token = Peek();
    if (!token || token->kind != SourceToken::Kind::Identifier) Expected("Identifier");
    std::string name = token->text;
    ++position_;
    // A dot is taken only together with an identifier behind it: for Vcl.Forms the cursor moves by
    // one, then by two. A dot before anything else stays for the caller, which rejects it.
    while (IsSymbol(Peek(), ".") && position_ + 1 < tokens_.size() &&
           tokens_[position_ + 1].kind == SourceToken::Kind::Identifier) {
      name += "." + tokens_[position_ + 1].text;
      position_ += 2;
    }
    return name;
  }

  void ReadHeader() {
    const SourceToken* first = Peek();
    if (IsWord(first, "package")) {
      project_.kind = ProjectSource::Kind::Package;
    } else if (IsWord(first, "program")) {
      project_.kind = ProjectSource::Kind::Program;
    } else if (IsWord(first, "library")) {
      project_.kind = ProjectSource::Kind::Library;
    } else {
      Expected("'PACKAGE'");
    }
    ++position_;
    project_.name = ReadDottedName();
    if (!IsSymbol(Peek(), ";")) Expected("';'");
    ++position_;
  }

  // Ends at ";"; true when a "," asks for another entry.
  bool ReadSeparator() {
    if (IsSymbol(Peek(), ",")) {
      ++position_;
      return true;
    }
    if (IsSymbol(Peek(), ";")) {
      ++position_;
      return false;
    }
    // Expected never returns, so this path needs no result.
    Expected("',' or ';'");
  }

  void ReadRequires() {
    do {
      // Taken before ReadDottedName moves the cursor, so the location is that of the name's first
      // part.
      const SourceLocation where = Where(Peek());
      project_.requires_clause.push_back({ReadDottedName(), where});
    } while (ReadSeparator());
  }

  void ReadUnits() {
    do {
      ContainedUnit unit;
      unit.where = Where(Peek());
      unit.name = ReadDottedName();
      if (IsWord(Peek(), "in")) {
        ++position_;
        const SourceToken* path = Peek();
        if (!path || path->kind != SourceToken::Kind::String) Expected("String constant");
        unit.in_path = path->text;
        ++position_;
      }
      project_.units.push_back(std::move(unit));
    } while (ReadSeparator());
  }

  void ReadDirectives() {
    // Source order matters: a later directive overwrites the value of an earlier one. DESIGNONLY
    // or RUNONLY with OFF changes nothing, so the usage set before it stays.
    for (const SourceDirective& directive : directives_) {
      const std::string value = DirectiveText(directive.argument);
      if (directive.name == "LIBSUFFIX") {
        // The raw argument is checked as well, because an argument that opens with a quote is
        // literal text and must not set the flag.
        project_.lib_suffix_auto = SameText(value, "AUTO") && directive.argument[0] != '\'';
        project_.lib_suffix = value;
      } else if (directive.name == "DESCRIPTION") {
        project_.description = value;
      } else if (directive.name == "DESIGNONLY" && !SameText(value, "OFF")) {
        project_.usage = PackageUsage::DesigntimeOnly;
      } else if (directive.name == "RUNONLY" && !SameText(value, "OFF")) {
        project_.usage = PackageUsage::RuntimeOnly;
      }
    }
  }

  const std::vector<SourceToken>& tokens_;
  const std::vector<SourceDirective>& directives_;
  std::string file_;
  std::size_t position_ = 0;
  ProjectSource project_;
};

}  // namespace

ProjectSource ReadProjectSource(const ScannedSource& scanned, const std::string& display_name) {
  return ProjectReader(scanned, display_name).Read();
}

const char* UsageText(PackageUsage usage) {
  switch (usage) {
    case PackageUsage::DesigntimeOnly:
      return "designtime only";
    case PackageUsage::RuntimeOnly:
      return "runtime only";
    case PackageUsage::DesigntimeAndRuntime:
      break;
  }
  return "designtime and runtime";
}

}  // namespace quaystone::dccsim
