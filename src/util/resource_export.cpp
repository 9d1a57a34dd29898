#include "util/resource_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "platform/paths.h"
#include "platform/resources.h"

namespace quaystone {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

Error CreateError(const std::string& file_name) {
  return Error("Cannot create file \"" + file_name + "\": " + std::strerror(errno));
}

}  // namespace

void ExportResourceToFile(const std::string& file_name, const std::string& res_name,
                          const std::string& res_type) {
  const std::optional<std::string_view> bytes = FindResource(res_name, res_type);
  if (!bytes) throw Error("Resource \"" + res_name + "\" of type \"" + res_type + "\" not found");
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(ToFsPath(file_name).c_str(), "wb"));
  if (!file) throw CreateError(file_name);
  if (std::fwrite(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) throw CreateError(file_name);
  if (std::fclose(file.release()) != 0) throw CreateError(file_name);
}

}  // namespace quaystone
