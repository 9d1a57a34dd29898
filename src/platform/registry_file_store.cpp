#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/registry_file.h"

// The Registry that a registry file holds: reads come from the parsed content,
// reloaded when the file changed; changes are written through at once, or
// held in memory until the end of a batch.
namespace quaystone {

namespace {

// What tells that another process replaced or changed the file.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileStamp&) const = default;
};

// Every read asks for the stamp, so it costs two looks at the file, not three:
// a file that is not there shows in the size's error.
FileStamp StampOf(const std::filesystem::path& fs_path) {
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(fs_path, error);
  stamp.exists = error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
  if (!stamp.exists) return stamp;
  if (error) stamp.size = 0;  // not a plain file: reading it reports why
  stamp.modified = std::filesystem::last_write_time(fs_path, error);
  return stamp;
}

// File systems keep a time stamp in steps (a clock tick, up to 10 ms here):
// another write within the step of the one a stamp saw, of the same size,
// leaves the stamp as it was. A stamp this close to the present tells nothing.
// Some runtimes give only whole seconds (MinGW's); a stamp on a whole second
// is taken to be one of those.
constexpr std::chrono::milliseconds kStampStep{20};
constexpr std::chrono::milliseconds kWholeSecondStampStep{1020};

bool TooRecentToTell(const FileStamp& stamp) {
  if (!stamp.exists) return false;
  const auto since_epoch = stamp.modified.time_since_epoch();
  const bool whole_second = since_epoch % std::chrono::seconds(1) == decltype(since_epoch)::zero();
  const auto step = whole_second ? kWholeSecondStampStep : kStampStep;
  return std::filesystem::file_time_type::clock::now() - stamp.modified < step;
}

class FileRegistry final : public Registry {
 public:
  explicit FileRegistry(std::string path)
      : path_(std::move(path)), fs_path_(ToFsPath(path_)), content_(path_) {
    Load();
  }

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

  // Each change keeps copies of its arguments: a batch replays it on the
  // file's content when another process wrote the file meanwhile.
  void CreateKey(RegistryHive hive, std::string_view key) override {
    Change([hive, key = std::string(key)](RegistryFile& content) { return content.CreateKey(hive, key); });
  }
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override {
    Change([hive, key = std::string(key), name = std::string(name), value](RegistryFile& content) {
      return content.WriteValue(hive, key, name, value);
    });
  }
  void WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                        const RegistryValue& value, std::string_view next_name) override {
    Change([hive, key = std::string(key), name = std::string(name), value,
            next_name = std::string(next_name)](RegistryFile& content) {
      return content.WriteValueBefore(hive, key, name, value, next_name);
    });
  }
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override {
    return Change([hive, key = std::string(key), name = std::string(name)](RegistryFile& content) {
      return content.DeleteValue(hive, key, name);
    });
  }
  bool DeleteKey(RegistryHive hive, std::string_view key) override {
    return Change(
        [hive, key = std::string(key)](RegistryFile& content) { return content.DeleteKey(hive, key); });
  }

  void BeginBatch() override {
    if (batch_depth_++ == 0) batch_looked_ = false;
  }
  void EndBatch() override {
    if (batch_depth_ == 0) return;
    if (--batch_depth_ == 0) WriteBatch();
  }
  void WriteBatch() override {
    if (!pending_.empty()) WritePending();
  }

  bool HoldsBatches() const override { return true; }
  void DiscardBatch() override {
    batch_depth_ = 0;
    pending_.clear();
    stamp_.reset();  // the content in memory holds them: the next read takes the file as it is
  }

  std::string RunLockFile() const override { return path_ + ".run.lock"; }
  std::string JournalFolder() const override { return path_ + ".journal"; }

 private:
  // The stamp is taken before reading, so a change made while reading shows
  // as a newer stamp at the next call. Bytes equal to those last parsed or
  // written are not parsed again, and the content keeps the changes not yet
  // written; new bytes are parsed and those changes made again on them.
  void Load() const {
    const FileStamp stamp = StampOf(fs_path_);
    std::string bytes = stamp.exists ? ReadFileBytes(path_) : std::string();
    if (!stamp_ || bytes != content_bytes_) {
      RegistryFile parsed = RegistryFile::Parse(bytes, path_);
      if (had_keys_ && !parsed.HasKeys()) {
        throw Error("the registry file " + path_ +
                    " has become empty since Quaystone read it (is another program writing it?); Quaystone "
                    "neither reads nor writes it until it holds its keys again, so that no setting is lost");
      }
      had_keys_ = parsed.HasKeys();
      for (const PendingChange& change : pending_) change(parsed);
      content_ = std::move(parsed);
      content_bytes_ = std::move(bytes);
    }
    stamp_ = stamp;
    stamp_too_recent_ = TooRecentToTell(stamp);
  }

  // Inside a batch, after a first look at the file, the content in memory
  // answers: a run holds the machine's run lock, so no other run changes the
  // settings meanwhile, and the write at the batch's end starts from the
  // file as it is then.
  const RegistryFile& Current() const {
    if (stamp_ && batch_depth_ > 0 && batch_looked_) return content_;
    if (!stamp_ || stamp_too_recent_ || StampOf(fs_path_) != *stamp_) Load();
    batch_looked_ = batch_depth_ > 0;
    return content_;
  }

  // Makes the change on the content as last read (looking only at the
  // file's stamp), so that a change that changes nothing reads nothing; one
  // that changes something is written at once, or at the batch's end.
  // Answers whether the change changed something.
  template <typename ChangeFunction>
  bool Change(ChangeFunction change) {
    Current();
    try {
      if (!change(content_)) return false;
    } catch (...) {
      stamp_.reset();  // half made, perhaps: the next read parses the file again
      throw;
    }
    pending_.emplace_back(std::move(change));
    if (batch_depth_ == 0) WritePending();
    return true;
  }

  // Writes the pending changes, made on the file's current content, with the
  // file lock held from reading it to writing it.
  void WritePending() {
    const std::unique_ptr<FileLock> lock = LockFileExclusively(path_ + ".lock");
    try {
      Load();
      pending_.clear();
      std::string bytes = content_.Serialize();
      if (bytes != content_bytes_ || !stamp_->exists) {
        CreateFolder();
        WriteFileAtomically(path_, bytes);
        content_bytes_ = std::move(bytes);
        had_keys_ = content_.HasKeys();
      }
    } catch (...) {
      // The content in memory may no longer match the file: the next read
      // takes the file as it is.
      pending_.clear();
      stamp_.reset();
      throw;
    }
    stamp_ = StampOf(fs_path_);
    stamp_too_recent_ = TooRecentToTell(*stamp_);
  }

  void CreateFolder() const {
    const std::filesystem::path folder = fs_path_.parent_path();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw Error("cannot create the folder " + FromFsPath(folder) + " for the registry file " + path_ +
                  ": " + error.message());
    }
  }

  std::string path_;
  std::filesystem::path fs_path_;  // made once: every read takes the file's stamp
  mutable RegistryFile content_;
  // The file's bytes that content_ was parsed from or written as; meaningful
  // only while stamp_ is set.
  mutable std::string content_bytes_;
  mutable std::optional<FileStamp> stamp_;
  // The stamp was taken so soon after the file's last write that a later
  // write may not change it: the next read looks at the bytes.
  mutable bool stamp_too_recent_ = false;
  // The content last read or written held keys: an empty file now is not
  // the machine's registry but one caught while another program writes it.
  mutable bool had_keys_ = false;
  // The changes made since the file was last written: those of the open
  // batch, or the one being written.
  using PendingChange = std::function<bool(RegistryFile&)>;
  std::vector<PendingChange> pending_;
  int batch_depth_ = 0;
  // The open batch has looked at the file once.
  mutable bool batch_looked_ = false;
};

}  // namespace

std::unique_ptr<Registry> OpenRegistryFile(std::string path) {
  return std::make_unique<FileRegistry>(std::move(path));
}

}  // namespace quaystone
