/*
 * Looks the resource up before it opens the file, so a missing resource leaves an existing file as
 * it was. A failed open or write ends in an Error that carries the text of errno.
 */
#include "util/resource_export.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/error.h"
#include "platform/paths.h"
#include "platform/resources.h"

namespace quaystone {
namespace {

Error CreateError(const std::string& file_name) {
  return Error("Cannot create file \"" + file_name + "\": " + std::strerror(errno));
}

}  // namespace

void ExportResourceToFile(const std::string& file_name, const std::string& res_name,
                          const std::string& res_type) {
  const std::optional<std::string_view> bytes = FindResource(res_name, res_type);
  if (!bytes) throw Error("Resource \"" + res_name + "\" of type \"" + res_type + "\" not found");
  errno = 0;
  std::ofstream file(ToFsPath(file_name), std::ios::binary | std::ios::trunc);
  if (!file) throw CreateError(file_name);
  file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  // Closing writes out what the stream still buffers, so the check after it also catches a failure
  // that shows only then.
  file.close();
  if (!file) throw CreateError(file_name);
}

}  // namespace quaystone
