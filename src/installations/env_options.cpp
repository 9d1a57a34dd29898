/*
 * Reads, sets and removes properties in an MSBuild project text by editing the text itself, so
 * that bytes outside an edit stay as they were. pugixml only locates the elements: ExtentOf maps a
 * node to offsets in the text, and Document changes that range through Splice, which then parses
 * the result again. Nodes fetched before an edit are therefore invalid after it. The public
 * methods look up the definition that applies for a platform first and choose the place of the
 * edit from there.
 */
#include "installations/env_options.h"

#include <pugixml.hpp>

#include "base/error.h"
#include "base/text.h"
#include "installations/option_value_text.h"

namespace quaystone {
namespace {

constexpr std::string_view kPropertyGroup = "PropertyGroup";
constexpr std::string_view kPlatformVariable = "$(Platform)";

// Where an element lies in the text: from its "<" to the end of its start tag,
// of its content, and of the whole element.
struct ElementExtent {
  // For "<A>xy</A>" at the start of the text, start is 0, start_tag_end 3, content_end 5 and end
  // 9.
  std::size_t start = 0;
  std::size_t start_tag_end = 0;  // just after the start tag's ">"
  std::size_t content_end = 0;    // the "<" of the end tag; start_tag_end when self-closed
  std::size_t end = 0;            // just after the element
  bool self_closed = false;
};

// The end of the markup that starts at pos ("<...>", a comment, CDATA, a
// processing instruction), just after its last character.
std::size_t MarkupEnd(const std::string& text, std::size_t pos) {
  auto after = [&](std::string_view closing) {
    const std::size_t found = text.find(closing, pos);
    // Without a closing mark the markup counts as reaching to the end of the text, which also ends
    // the caller's scan.
    return found == std::string::npos ? text.size() : found + closing.size();
  };
  if (text.compare(pos, 4, "<!--") == 0) return after("-->");
  if (text.compare(pos, 9, "<![CDATA[") == 0) return after("]]>");
  if (text.compare(pos, 2, "<?") == 0) return after("?>");
  // A ">" inside an attribute value does not end the tag. The variable holds the quote that opened
  // the value, so the single quotes in Condition="'a'=='b'" do not close it.
  char quote = 0;
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return text.size();
}

// pugixml has checked that the document is well formed, so this scan only has
// to count start and end tags to find where the element ends.
ElementExtent ExtentOf(const std::string& text, pugi::xml_node element) {
  ElementExtent extent;
  // offset_debug points at the element's name, one character behind its "<". The offset fits only
  // while text is the very text from which the node was parsed.
  extent.start = static_cast<std::size_t>(element.offset_debug()) - 1;
  extent.start_tag_end = MarkupEnd(text, extent.start);
  // The character before the closing ">" is a "/" just when the element has no content and no end
  // tag.
  extent.self_closed = text[extent.start_tag_end - 2] == '/';
  if (extent.self_closed) {
    extent.content_end = extent.end = extent.start_tag_end;
    return extent;
  }
  int depth = 1;
  std::size_t pos = extent.start_tag_end;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    const std::size_t markup_end = MarkupEnd(text, pos);
    const bool end_tag = text[pos + 1] == '/';
    const bool plain_tag = text[pos + 1] != '!' && text[pos + 1] != '?';
    // Only end tags lower the depth, because the test stops short for other markup. In an element
    // A that holds a self-closed B and then a B with text, the depth runs 1, 1, 2, 1 and reaches 0
    // at the end tag of A.
    if (end_tag && --depth == 0) {
      extent.content_end = pos;
      extent.end = markup_end;
      return extent;
    }
    if (plain_tag && !end_tag && text[markup_end - 2] != '/') ++depth;
    pos = markup_end;
  }
  throw Error("unexpected end of XML text inside <" + std::string(element.name()) + ">");
}

struct Comparison {
  std::string left;
  bool equal = true;
  std::string right;
};

// A condition of the form 'left' == 'right' or 'left' != 'right', with blanks
// allowed around each part.
std::optional<Comparison> ParseComparison(std::string_view condition) {
  std::size_t pos = 0;
  auto skip_blanks = [&] {
    while (pos < condition.size() && static_cast<unsigned char>(condition[pos]) <= ' ') ++pos;
  };
  // Reads one part in single quotes and moves pos behind it. On failure the caller gives up, so
  // pos need not be put back.
  auto quoted = [&]() -> std::optional<std::string> {
    skip_blanks();
    if (pos >= condition.size() || condition[pos] != '\'') return std::nullopt;
    const std::size_t close = condition.find('\'', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string part(condition.substr(pos + 1, close - pos - 1));
    pos = close + 1;
    return part;
  };
  Comparison comparison;
  const auto left = quoted();
  if (!left) return std::nullopt;
  skip_blanks();
  // pos is at most the size here, so substr cannot throw; near the end it yields a shorter text
  // that matches neither operator.
  const std::string_view op = condition.substr(pos, 2);
  if (op != "==" && op != "!=") return std::nullopt;
  pos += 2;
  const auto right = quoted();
  skip_blanks();
  // Text behind the second part makes the parse fail. Otherwise "'a'=='a' And 'b'=='c'" would be
  // judged by its first half.
  if (!right || pos != condition.size()) return std::nullopt;
  return Comparison{*left, op == "==", *right};
}

// Every $(Platform), in any case, replaced by the platform's name.
std::string WithPlatform(std::string_view text, std::string_view platform) {
  std::string result;
  std::size_t pos = 0;
  for (std::size_t found;
       (found = FindText(text.substr(pos), kPlatformVariable)) != std::string_view::npos;) {
    result.append(text.substr(pos, found));
    result.append(platform);
    // found counts from pos, not from the start of the text. The inserted platform name is not
    // searched again.
    pos += found + kPlatformVariable.size();
  }
  result.append(text.substr(pos));
  return result;
}

// pugixml gives "" for a missing attribute, so a missing and a blank condition are treated alike.
bool IsUnconditional(pugi::xml_node node) { return Trim(node.attribute("Condition").value()).empty(); }

// Whether the node's condition holds for platform. Conditions on anything but
// $(Platform) cannot be evaluated here and count as not holding.
bool Applies(pugi::xml_node node, std::string_view platform) {
  if (IsUnconditional(node)) return true;
  const auto comparison = ParseComparison(node.attribute("Condition").value());
  if (!comparison) return false;
  const std::string left = WithPlatform(comparison->left, platform);
  const std::string right = WithPlatform(comparison->right, platform);
  // A variable that is still there has an unknown value. Compared as plain text,
  // "'$(Config)'!='Debug'" would always hold.
  if (left.find("$(") != std::string::npos || right.find("$(") != std::string::npos) return false;
  // For Win64, "'$(Platform)'!='Win32'" compares Win64 with Win32: the texts differ, equal is
  // false, and so the condition holds.
  return SameText(left, right) == comparison->equal;
}

// A group that holds the settings of exactly this platform.
bool IsPlatformGroup(pugi::xml_node group, std::string_view platform) {
  const auto comparison = ParseComparison(group.attribute("Condition").value());
  // A group with "!=" is turned away because it can serve several platforms. A null group has no
  // condition to parse and also ends here, which SetProperty relies on when nothing is defined
  // yet.
  if (!comparison || !comparison->equal) return false;
  return (SameText(comparison->left, kPlatformVariable) && SameText(comparison->right, platform)) ||
         (SameText(comparison->right, kPlatformVariable) && SameText(comparison->left, platform));
}

bool IsPropertyGroup(pugi::xml_node node) {
  return node.type() == pugi::node_element && node.name() == kPropertyGroup;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The blanks, line breaks included, right before pos.
std::string_view BlanksBefore(std::string_view text, std::size_t pos) {
  std::size_t start = pos;
  while (start > 0 && IsBlank(text[start - 1])) --start;
  return text.substr(start, pos - start);
}

// The indentation of the line on which pos stands, when only blanks precede it there.
std::string LineIndent(std::string_view text, std::size_t pos) {
  const std::string_view blanks = BlanksBefore(text, pos);
  const std::size_t line_break = blanks.find_last_of("\r\n");
  // With no line break before pos, the blanks are an indentation only if they reach back to the
  // start of the text. Otherwise other markup shares the line and the result is empty.
  if (line_break == std::string_view::npos) return pos == blanks.size() ? std::string(blanks) : std::string();
  return std::string(blanks.substr(line_break + 1));
}

// The definition of the property that applies for platform, and its group.
struct Definition {
  pugi::xml_node group;
  pugi::xml_node property;
};

// The whole text, as MSBuild reads it: a comment or CDATA section does not end it.
std::string ValueOf(pugi::xml_node property) {
  std::string value;
  for (pugi::xml_node child : property.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) value += child.value();
  }
  return value;
}

// Later matches overwrite earlier ones, so the last applicable definition in document order wins,
// as in MSBuild. Both nodes are null when there is none, and they stay valid only until the next
// edit.
Definition ApplyingDefinition(pugi::xml_node project, std::string_view name, std::string_view platform) {
  Definition definition;
  for (pugi::xml_node group : project.children()) {
    if (!IsPropertyGroup(group) || !Applies(group, platform)) continue;
    for (pugi::xml_node property : group.children()) {
      if (property.type() == pugi::node_element && SameText(property.name(), name) &&
          Applies(property, platform)) {
        definition = {group, property};
      }
    }
  }
  return definition;
}

}  // namespace

class EnvOptionsText::Document {
 public:
  Document(std::string text, std::string file_name);

  const std::string& Text() const { return text_; }
  pugi::xml_node Project() const { return document_.document_element(); }

  // The element's content as its bytes stand.
  std::string Content(pugi::xml_node element) const;
  void ReplaceContent(pugi::xml_node element, std::string_view escaped_value);
  void InsertChild(pugi::xml_node parent, std::string_view element_text);
  void Remove(pugi::xml_node element);
  // Puts back an entire earlier text and parses it, so that the node tree fits the text again.
  void Restore(std::string text) {
    text_ = std::move(text);
    Parse();
  }
  void InsertAfter(pugi::xml_node sibling, std::string_view element_text);
  std::string GroupText(std::string_view condition, std::string_view property_text) const;

 private:
  void Parse();
  void Splice(std::size_t start, std::size_t end, std::string_view replacement);
  std::string ChildIndent(pugi::xml_node parent) const;

  // This text is the actual content, and document_ is a parsed view of it. The two must match
  // whenever an offset is taken from a node, so a change of the text has to be followed by Parse.
  std::string text_;
  std::string file_name_;
  pugi::xml_document document_;
  // The line break and indentation step are taken from the text once, at construction, and shape
  // what is inserted later.
  std::string newline_;
  std::string indent_unit_;
};

EnvOptionsText::Document::Document(std::string text, std::string file_name)
    : text_(std::move(text)), file_name_(std::move(file_name)) {
  // Parsing comes first because finding the indentation needs the node tree.
  Parse();
  newline_ = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  pugi::xml_node first_child = document_.document_element().find_child(
      [](pugi::xml_node node) { return node.type() == pugi::node_element; });
  // The indentation of the root's first child element serves as one step. Four spaces take over
  // when there is no such child or it is not indented.
  indent_unit_ = first_child ? LineIndent(text_, ExtentOf(text_, first_child).start) : std::string();
  if (indent_unit_.empty()) indent_unit_ = "    ";
}

EnvOptionsText::EnvOptionsText(std::string text, std::string file_name)
    : document_(std::make_unique<Document>(std::move(text), std::move(file_name))) {}

// Defaulted here, behind the definition of Document, because destroying the owned object needs the
// complete type.
EnvOptionsText::~EnvOptionsText() = default;

const std::string& EnvOptionsText::Text() const { return document_->Text(); }

void EnvOptionsText::Document::Parse() {
  // With the encoding fixed to UTF-8, pugixml neither guesses nor converts it, so node offsets
  // count the bytes of text_. Loading also discards the previous tree and with it the nodes handed
  // out before.
  const pugi::xml_parse_result result =
      document_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    throw Error(file_name_ + " is not a valid IDE option file: " + result.description() + " at byte " +
                std::to_string(result.offset));
  }
  if (std::string_view(document_.document_element().name()) != "Project") {
    throw Error(file_name_ + " is not a valid IDE option file: its root element is <" +
                document_.document_element().name() + ">, not <Project>");
  }
}

std::optional<std::string> EnvOptionsText::Property(std::string_view name, std::string_view platform) const {
  const Definition definition = ApplyingDefinition(document_->Project(), name, platform);
  // nullopt means that no definition applies; a definition without content gives an empty string
  // instead.
  if (!definition.property) return std::nullopt;
  return ValueOf(definition.property);
}

// Rewrites the applying definition if place allows it. Failing that, it adds a definition that
// overrides the current one, in a suitable group that exists or in a new group behind the last
// one.
void EnvOptionsText::SetProperty(std::string_view name, std::string_view platform, std::string_view value,
                                 NewOptionPlace place) {
  Document& document = *document_;
  const pugi::xml_node project = document.Project();
  const Definition current = ApplyingDefinition(project, name, platform);
  // For PlatformGroup, a definition outside the platform's own group is left alone, since changing
  // it could change other platforms too. FirstUnconditionalGroup rewrites the applying definition
  // wherever it stands.
  const bool in_place =
      place == NewOptionPlace::FirstUnconditionalGroup || IsPlatformGroup(current.group, platform);
  // The list's foreign entries keep their bytes, also in a definition that
  // overrides the one they come from.
  const std::string content = current.property ? OptionListContent(document.Content(current.property),
                                                                   ValueOf(current.property), value)
                                               : EscapeOptionText(value);
  if (current.property && in_place) {
    document.ReplaceContent(current.property, content);
    return;
  }

  // The name goes into the tags unescaped, so it must be a valid XML element name; content is
  // already in its escaped form.
  const std::string property_text = "<" + std::string(name) + ">" + content + "</" + std::string(name) + ">";
  // A new definition must come after the one that applies now to override it.
  pugi::xml_node target;
  pugi::xml_node last_group;
  // Starts as true when there is no definition to override, which makes every group a candidate.
  bool after_current = !current.group;
  for (pugi::xml_node group : project.children()) {
    if (!IsPropertyGroup(group)) continue;
    last_group = group;
    // Set before the group itself is judged: the current group may be the target, as InsertChild
    // adds behind its last child element.
    if (group == current.group) after_current = true;
    // For PlatformGroup the last suitable group wins, for the other place the first. If the value
    // comes from an unconditional group behind the only Win32 group, that Win32 group is passed
    // over, because its value would be overridden, and a new group is made.
    const bool wanted = place == NewOptionPlace::PlatformGroup ? IsPlatformGroup(group, platform)
                                                               : IsUnconditional(group) && !target;
    if (wanted && after_current) target = group;
  }
  if (target) {
    document.InsertChild(target, property_text);
    return;
  }
  // This is the form that IsPlatformGroup recognises, so a later call for the same platform finds
  // the new group and edits it in place.
  const std::string condition =
      place == NewOptionPlace::PlatformGroup ? "'$(Platform)'=='" + std::string(platform) + "'" : "";
  const std::string group_text = document.GroupText(condition, property_text);
  if (last_group) {
    document.InsertAfter(last_group, group_text);
  } else {
    document.InsertChild(project, group_text);
  }
}

// Returns true only if afterwards no definition applies for the platform. In the cases that return
// false the text ends up as it was.
bool EnvOptionsText::RemoveProperty(std::string_view name, std::string_view platform, NewOptionPlace place) {
  Document& document = *document_;
  const Definition current = ApplyingDefinition(document.Project(), name, platform);
  if (!current.property) return false;
  if (place == NewOptionPlace::PlatformGroup && !IsPlatformGroup(current.group, platform)) return false;
  // A copy is needed, because Text returns a reference to the string that Remove changes.
  const std::string before = document.Text();
  document.Remove(current.property);
  // An earlier definition would apply in its place.
  if (Property(name, platform)) {
    document.Restore(before);
    return false;
  }
  return true;
}

void EnvOptionsText::Document::Remove(pugi::xml_node element) {
  const ElementExtent extent = ExtentOf(text_, element);
  // The blanks before the element go with it, line break included, so that no empty line stays
  // behind.
  Splice(extent.start - BlanksBefore(text_, extent.start).size(), extent.end, "");
}

// The replacing edits of the text pass through here; equal start and end make a pure insertion.
// The result must still be well formed, since Parse raises an Error otherwise.
void EnvOptionsText::Document::Splice(std::size_t start, std::size_t end, std::string_view replacement) {
  text_.replace(start, end - start, replacement);
  Parse();
}

void EnvOptionsText::Document::ReplaceContent(pugi::xml_node element, std::string_view escaped_value) {
  const ElementExtent extent = ExtentOf(text_, element);
  if (extent.self_closed) {
    // "<Name/>" becomes "<Name>value</Name>": the start tag keeps its bytes.
    Splice(extent.start_tag_end - 2, extent.end,
           ">" + std::string(escaped_value) + "</" + element.name() + ">");
  } else {
    Splice(extent.start_tag_end, extent.content_end, escaped_value);
  }
}

std::string EnvOptionsText::Document::Content(pugi::xml_node element) const {
  // For a self-closed element both content offsets are equal, which gives an empty string.
  const ElementExtent extent = ExtentOf(text_, element);
  return text_.substr(extent.start_tag_end, extent.content_end - extent.start_tag_end);
}

std::string EnvOptionsText::Document::ChildIndent(pugi::xml_node parent) const {
  return LineIndent(text_, ExtentOf(text_, parent).start) + indent_unit_;
}

void EnvOptionsText::Document::InsertChild(pugi::xml_node parent, std::string_view element_text) {
  pugi::xml_node last_child = parent.last_child();
  while (last_child && last_child.type() != pugi::node_element) last_child = last_child.previous_sibling();
  // Going behind the last child element keeps the order of definitions and takes over that
  // element's indentation.
  if (last_child) {
    InsertAfter(last_child, element_text);
    return;
  }
  const ElementExtent extent = ExtentOf(text_, parent);
  const std::string parent_indent = LineIndent(text_, extent.start);
  const std::string child = newline_ + ChildIndent(parent) + std::string(element_text);
  if (extent.self_closed) {
    // Starts at the "/" of the tag, so that "/>" gives way to ">", the child and an end tag on a
    // line of its own.
    Splice(extent.start_tag_end - 2, extent.end,
           ">" + child + newline_ + parent_indent + "</" + parent.name() + ">");
    return;
  }
  // A view into text_, to be used only before Splice changes that string.
  const std::string_view content(text_.data() + extent.start_tag_end,
                                 extent.content_end - extent.start_tag_end);
  // If the content already holds a line break, it follows the inserted child and puts the end tag
  // on its own line. An empty element written on one line has none, so a break and the parent's
  // indentation are added.
  const bool closes_on_own_line = content.find('\n') != std::string_view::npos;
  Splice(extent.start_tag_end, extent.start_tag_end,
         closes_on_own_line ? child : child + newline_ + parent_indent);
}

void EnvOptionsText::Document::InsertAfter(pugi::xml_node sibling, std::string_view element_text) {
  const ElementExtent extent = ExtentOf(text_, sibling);
  std::string leading(BlanksBefore(text_, extent.start));
  // A sibling that shares its line with other markup has no line break to copy, so the new element
  // gets one of its own.
  if (leading.find('\n') == std::string::npos) leading = newline_ + LineIndent(text_, extent.start);
  Splice(extent.end, extent.end, leading + std::string(element_text));
}

std::string EnvOptionsText::Document::GroupText(std::string_view condition,
                                                std::string_view property_text) const {
  // Groups are children of <Project>: one indentation step deep, properties two.
  const std::string condition_attribute =
      condition.empty() ? std::string() : " Condition=\"" + std::string(condition) + "\"";
  // The first line has no indentation, because InsertChild and InsertAfter put it in front. The
  // condition is written as it is between double quotes, so it must contain none and no character
  // that XML requires to be escaped.
  return "<PropertyGroup" + condition_attribute + ">" + newline_ + indent_unit_ + indent_unit_ +
         std::string(property_text) + newline_ + indent_unit_ + "</PropertyGroup>";
}

}  // namespace quaystone
