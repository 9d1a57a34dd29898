#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quaystone {

// The character data of one option-file value, as it stands between the
// element's tags. Content in, content out: the XML document around it is the
// option-file editor's business.

// The value written as character data: "&", "<", ">" and carriage returns
// escaped; a value of blanks alone as character references, as a reader drops
// blanks alone.
std::string EscapeOptionText(std::string_view value);

// The value that an XML reader takes from the content: entities decoded,
// CDATA sections as text, comments and processing instructions skipped, line
// ends read as line feeds, and runs of blanks between markup dropped. nullopt
// when the content holds an element.
std::optional<std::string> DecodeOptionContent(std::string_view content);

// The content for new_value, a ";"-separated list like old_value, the value
// that content holds now: every entry that the new list keeps keeps its bytes
// (an entity stays an entity, a CDATA section stays one), and the comments of
// the list stay, also those beside an entry that goes. Entries of new_value
// that content does not hold are escaped. Where content cannot be taken
// apart this way (an element inside, or it does not hold old_value), the
// whole of new_value is escaped.
std::string OptionListContent(std::string_view content, std::string_view old_value,
                              std::string_view new_value);

}  // namespace quaystone
