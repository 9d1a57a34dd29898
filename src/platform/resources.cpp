/*
 * Finds embedded resources by scanning the embedded table in order, so the first entry that
 * matches both name and type wins; the file version is passed on unchanged.
 */
#include "platform/resources.h"

#include "base/text.h"
#include "platform/embedded_resources.h"

namespace quaystone {

std::optional<std::string_view> FindResource(std::string_view name, std::string_view type) {
  for (const embedded::EmbeddedResource& resource : embedded::Resources()) {
    if (SameText(resource.name, name) && SameText(resource.type, type)) return resource.data;
  }
  return std::nullopt;
}

std::optional<FixedFileVersion> ReadOwnFileVersion() { return embedded::FileVersion(); }

}  // namespace quaystone
