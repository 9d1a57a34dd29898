#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/registry_file.h"

// The Registry that a registry file holds: reads come from the parsed content,
// reloaded when the file changed; changes are written through at once.
namespace quaystone {

namespace {

// What tells that another process replaced or changed the file.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path fs_path = ToFsPath(path);
  FileStamp stamp;
  stamp.exists = std::filesystem::exists(fs_path, error);
  if (!stamp.exists) return stamp;
  stamp.size = std::filesystem::file_size(fs_path, error);
  stamp.modified = std::filesystem::last_write_time(fs_path, error);
  return stamp;
}

class FileRegistry final : public Registry {
 public:
  explicit FileRegistry(std::string path) : path_(std::move(path)), content_(path_) { Load(); }

  bool KeyExists(RegistryHive hive, std::string_view key) const override {
    return Current().KeyExists(hive, key);
  }
  std::vector<std::string> SubKeyNames(RegistryHive hive, std::string_view key) const override {
    return Current().SubKeyNames(hive, key);
  }
  std::vector<std::string> ValueNames(RegistryHive hive, std::string_view key) const override {
    return Current().ValueNames(hive, key);
  }
  std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view key,
                                         std::string_view name) const override {
    return Current().ReadValue(hive, key, name);
  }

  void CreateKey(RegistryHive hive, std::string_view key) override {
    Change([&](RegistryFile& content) { return content.CreateKey(hive, key); });
  }
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override {
    Change([&](RegistryFile& content) { return content.WriteValue(hive, key, name, value); });
  }
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override {
    return Change([&](RegistryFile& content) { return content.DeleteValue(hive, key, name); });
  }
  bool DeleteKey(RegistryHive hive, std::string_view key) override {
    return Change([&](RegistryFile& content) { return content.DeleteKey(hive, key); });
  }

 private:
  // The stamp is taken before reading, so a change made while reading shows
  // as a newer stamp at the next call.
  void Load() const {
    const FileStamp stamp = StampOf(path_);
    content_ = RegistryFile::Parse(stamp.exists ? ReadFileBytes(path_) : std::string(), path_);
    stamp_ = stamp;
  }

  const RegistryFile& Current() const {
    if (!stamp_ || StampOf(path_) != *stamp_) Load();
    return content_;
  }

  // Applies the change to the file's current content and writes it through;
  // answers whether the change changed something.
  template <typename ChangeFunction>
  bool Change(ChangeFunction change) {
    Load();
    if (!change(content_)) return false;
    try {
      CreateFolder();
      WriteFileAtomically(path_, content_.Serialize());
    } catch (...) {
      stamp_.reset();  // the content in memory no longer matches the file
      throw;
    }
    stamp_ = StampOf(path_);
    return true;
  }

  void CreateFolder() const {
    const std::filesystem::path folder = ToFsPath(path_).parent_path();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw Error("cannot create the folder " + FromFsPath(folder) + " for the registry file " + path_ +
                  ": " + error.message());
    }
  }

  std::string path_;
  mutable RegistryFile content_;
  mutable std::optional<FileStamp> stamp_;
};

}  // namespace

std::unique_ptr<Registry> OpenRegistryFile(std::string path) {
  return std::make_unique<FileRegistry>(std::move(path));
}

}  // namespace quaystone
