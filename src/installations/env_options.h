#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quaystone {

// Where a property that the option file does not define yet is put.
enum class NewOptionPlace {
  PlatformGroup,           // the PropertyGroup of the platform (RAD Studio 9 and later)
  FirstUnconditionalGroup  // the first PropertyGroup without a condition (RAD Studio 5 to 8)
};

// The text of an IDE option file (EnvOptions.proj, an MSBuild project): its
// properties as MSBuild evaluates them for a platform, and edits that change
// only the bytes of the property concerned. Content in, content out: reading
// and writing the file happen elsewhere.
class EnvOptionsText {
 public:
  // text is UTF-8 (a byte-order mark may lead). Raises an Error naming
  // file_name when the text is not an XML document whose root is <Project>.
  EnvOptionsText(std::string text, std::string file_name);
  EnvOptionsText(const EnvOptionsText&) = delete;
  EnvOptionsText& operator=(const EnvOptionsText&) = delete;
  ~EnvOptionsText();

  const std::string& Text() const;

  // The value of the property (names ignore case) when building for platform
  // ("Win32", "Win64"): the last definition that applies, as in MSBuild, where
  // a PropertyGroup or property applies when it has no condition or its
  // condition compares $(Platform) with that platform and holds. Entities are
  // decoded, CDATA sections taken as text, comments skipped, variables left as
  // written. Empty when no definition applies.
  std::optional<std::string> Property(std::string_view name, std::string_view platform) const;

  // Makes the property evaluate to value for platform: the definition that
  // applies now is changed where it belongs to the place asked for (any
  // definition for FirstUnconditionalGroup, one in the platform's own group
  // for PlatformGroup); otherwise a definition is added there, in a new group
  // after the last PropertyGroup when there is no such group. Everything else
  // keeps its bytes.
  void SetProperty(std::string_view name, std::string_view platform, std::string_view value,
                   NewOptionPlace place);
  // Takes out, with the blanks before it, the definition of the property
  // that applies for platform where it belongs to the place asked for (as
  // SetProperty reads it), when no other definition applies then. Whether
  // it did.
  bool RemoveProperty(std::string_view name, std::string_view platform, NewOptionPlace place);

 private:
  // The text with its parsed XML tree; the XML parser stays out of this header.
  class Document;
  std::unique_ptr<Document> document_;
};

}  // namespace quaystone
