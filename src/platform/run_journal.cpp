/*
 * Stores run journals as JSON files, one per run, and reads them back. Writing goes from
 * RunJournal through JournalJson to text and then to a file named by the id; reading goes back
 * through ParseRunJournal and JournalOf, so the two directions have to agree on field names and
 * encodings. A file that cannot be read or parsed surfaces as an Error, which the functions that
 * read the whole folder swallow so that one bad file does not hide the others. Nothing is cached
 * between calls: the folder is listed anew.
 */
#include "platform/run_journal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace quaystone {
namespace {

using nlohmann::json;

constexpr const char* kJournalExtension = ".json";
// Written into each journal and compared for equality on reading, so changing it makes the
// journals already on disk unreadable to ParseRunJournal.
constexpr int kJournalFormat = 1;

// Option files may be UTF-16, which JSON strings cannot carry: bytes go as hex.
std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    // A char may be signed: without the cast, byte 0xFF would be -1 and index before the table. As
    // unsigned, 0x4A splits into 4 and 10 and gives "4a".
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0x0F];
  }
  return hex;
}

// Accepts lower case alone, as ToHex writes it; a capital 'A' raises the error too. 'c' gives 2 +
// 10 = 12.
int HexDigit(char digit, const std::string& file_name) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  throw Error("the run journal " + file_name + " holds bytes that are not hexadecimal");
}

std::string FromHex(const std::string& hex, const std::string& file_name) {
  // Checked before the loop, which reads digits in pairs up to hex[i + 1]. "4a" becomes 4 * 16 +
  // 10 = 74, the byte 0x4A; an empty string gives no bytes.
  if (hex.size() % 2 != 0) throw Error("the run journal " + file_name + " holds bytes cut short");
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    bytes += static_cast<char>(HexDigit(hex[i], file_name) * 16 + HexDigit(hex[i + 1], file_name));
  }
  return bytes;
}

const char* HiveName(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

RegistryHive HiveOf(const std::string& name) {
  return name == "HKEY_LOCAL_MACHINE" ? RegistryHive::LocalMachine : RegistryHive::CurrentUser;
}

// These words are part of the file format: ValueOf compares against them, so a change here has to
// be made there as well.
const char* TypeName(RegistryValueType type) {
  switch (type) {
    case RegistryValueType::ExpandString:
      return "expand_string";
    case RegistryValueType::DWord:
      return "dword";
    case RegistryValueType::String:
      break;
  }
  return "string";
}

// A value that did not exist becomes null, which stays distinct from one that exists with empty
// text. Numbers and text go under different field names, and ValueOf chooses the one to read by
// the type.
json ValueJson(const std::optional<RegistryValue>& value) {
  if (!value) return nullptr;
  json state{{"type", TypeName(value->type)}};
  if (value->type == RegistryValueType::DWord) {
    state["number"] = value->number;
  } else {
    state["text"] = value->text;
  }
  return state;
}

std::optional<RegistryValue> ValueOf(const json& state) {
  if (state.is_null()) return std::nullopt;
  RegistryValue value;
  const std::string type = state.at("type").get<std::string>();
  if (type == "dword") {
    value.type = RegistryValueType::DWord;
    value.number = state.at("number").get<std::uint32_t>();
  } else {
    value.type = type == "expand_string" ? RegistryValueType::ExpandString : RegistryValueType::String;
    value.text = state.at("text").get<std::string>();
  }
  return value;
}

// Null says that no bytes were recorded, while an empty file gives the string ""; OptionalBytesOf
// keeps the two apart.
json OptionalBytes(const std::optional<std::string>& bytes) {
  return bytes ? json(ToHex(*bytes)) : json(nullptr);
}

std::optional<std::string> OptionalBytesOf(const json& field, const std::string& file_name) {
  if (field.is_null()) return std::nullopt;
  return FromHex(field.get<std::string>(), file_name);
}

json JournalJson(const RunJournal& journal) {
  // Starts as an array so that a run without changed values writes [] rather than null.
  json values = json::array();
  for (const JournalValue& value : journal.values) {
    values.push_back({{"hive", HiveName(value.hive)},
                      {"key", value.key},
                      {"name", value.name},
                      {"prior", ValueJson(value.prior)},
                      {"next_name", value.next_name},
                      {"after_known", value.after_known},
                      {"after", ValueJson(value.after)},
                      {"ide", value.ide}});
  }
  json keys = json::array();
  for (const JournalKey& key : journal.created_keys)
    keys.push_back({{"hive", HiveName(key.hive)}, {"key", key.key}, {"ide", key.ide}});
  json files = json::array();
  for (const JournalFile& file : journal.files) {
    json properties = json::array();
    for (const JournalProperty& property : file.properties) {
      properties.push_back({{"name", property.name},
                            {"platform", property.platform},
                            {"per_platform", property.per_platform}});
    }
    files.push_back({{"path", file.path},
                     {"prior_bytes", ToHex(file.prior_bytes)},
                     {"properties", properties},
                     {"after_bytes", OptionalBytes(file.after_bytes)},
                     {"prior_backup_bytes", OptionalBytes(file.prior_backup_bytes)},
                     {"ide", file.ide}});
  }
  return {{"format", kJournalFormat},     {"id", journal.id},
          {"started", journal.started},   {"command", journal.command},
          {"ides", journal.ides},         {"outcome", journal.outcome},
          {"restored", journal.restored}, {"values", values},
          {"created_keys", keys},         {"files", files}};
}

// Fields are fetched with at, which throws a json::exception when one is missing; ParseRunJournal
// turns that into an Error. file_name is needed here just for the messages of the hex decoding.
RunJournal JournalOf(const json& document, const std::string& file_name) {
  RunJournal journal;
  journal.id = document.at("id").get<std::string>();
  journal.started = document.at("started").get<std::string>();
  journal.command = document.at("command").get<std::string>();
  journal.ides = document.at("ides").get<std::vector<std::string>>();
  journal.outcome = document.at("outcome").get<std::string>();
  journal.restored = document.at("restored").get<std::string>();
  for (const json& item : document.at("values")) {
    JournalValue value;
    value.hive = HiveOf(item.at("hive").get<std::string>());
    value.key = item.at("key").get<std::string>();
    value.name = item.at("name").get<std::string>();
    value.prior = ValueOf(item.at("prior"));
    value.next_name = item.at("next_name").get<std::string>();
    value.after_known = item.at("after_known").get<bool>();
    value.after = ValueOf(item.at("after"));
    // Journals of earlier versions did not say which IDE a change was for.
    value.ide = item.value("ide", "");
    journal.values.push_back(std::move(value));
  }
  for (const json& item : document.at("created_keys")) {
    journal.created_keys.push_back({HiveOf(item.at("hive").get<std::string>()),
                                    item.at("key").get<std::string>(), item.value("ide", "")});
  }
  for (const json& item : document.at("files")) {
    JournalFile file;
    file.path = item.at("path").get<std::string>();
    file.prior_bytes = FromHex(item.at("prior_bytes").get<std::string>(), file_name);
    for (const json& property : item.at("properties")) {
      file.properties.push_back({property.at("name").get<std::string>(),
                                 property.at("platform").get<std::string>(),
                                 property.at("per_platform").get<bool>()});
    }
    file.after_bytes = OptionalBytesOf(item.at("after_bytes"), file_name);
    file.prior_backup_bytes = OptionalBytesOf(item.at("prior_backup_bytes"), file_name);
    file.ide = item.value("ide", "");
    journal.files.push_back(std::move(file));
  }
  return journal;
}

}  // namespace

// dump throws on strings that are not valid UTF-8, so the text fields that do not go through ToHex
// have to be UTF-8 already.
std::string SerializeRunJournal(const RunJournal& journal) { return JournalJson(journal).dump(1) + "\n"; }

RunJournal ParseRunJournal(std::string_view text, const std::string& file_name) {
  try {
    const json document = json::parse(text);
    // Tested before the other fields, so that another format is reported as such and not as
    // damage. A missing field counts as 0 and is refused; a document that is not an object makes
    // value throw, which is reported as damage.
    if (document.value("format", 0) != kJournalFormat) {
      throw Error("the run journal " + file_name + " is of a format that this version does not read");
    }
    return JournalOf(document, file_name);
  } catch (const json::exception& error) {
    throw Error("the run journal " + file_name + " is damaged: " + error.what());
  }
}

// Appends the extension instead of replacing one: an id such as 20261221T085046.123Z-1234 contains
// a dot, and replace_extension would cut off what follows it.
std::string RunJournalFile(const Registry& registry, const std::string& id) {
  return registry.JournalFolder() + PathDelim + id + kJournalExtension;
}

// The id alone chooses the file, so writing a journal again under its id goes to the same path. A
// folder that already exists is no error for create_directories.
void WriteRunJournal(const Registry& registry, const RunJournal& journal) {
  const std::string folder = registry.JournalFolder();
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(folder), error);
  if (error) throw Error("cannot create the folder " + folder + " for the run journals: " + error.message());
  WriteFileAtomically(RunJournalFile(registry, journal.id), SerializeRunJournal(journal));
}

namespace {

std::vector<std::string> JournalFiles(const Registry& registry) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a folder that cannot be opened, for instance because no journal was
  // written yet, gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(registry.JournalFolder()), error)) {
    if (entry.path().extension() == kJournalExtension) files.push_back(FromFsPath(entry.path()));
  }
  // By id: "X-2.json" (a second run of the same millisecond) comes after "X.json".
  std::sort(files.begin(), files.end(), [](const std::string& left, const std::string& right) {
    // Whole file names would sort wrongly, since '-' comes before '.' and puts X-2.json ahead of
    // X.json. Without the extension, X is a prefix of X-2 and comes first.
    return ToFsPath(left).stem() < ToFsPath(right).stem();
  });
  return files;
}

}  // namespace

std::vector<std::string> RunJournalIds(const Registry& registry) {
  std::vector<std::string> ids;
  // stem drops just the last extension, so the id keeps its own dot and RunJournalFile can rebuild
  // the path from it.
  for (const std::string& file : JournalFiles(registry)) ids.push_back(FromFsPath(ToFsPath(file).stem()));
  return ids;
}

std::optional<RunJournal> ReadLastRunJournal(const Registry& registry) {
  const std::vector<std::string> files = JournalFiles(registry);
  // Walks back from the newest and stops at the first file that parses, so when the newest is
  // damaged an older journal is returned.
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    try {
      return ParseRunJournal(ReadFileBytes(*file), *file);
    } catch (const Error&) {
      // As in ReadRunJournals: not one that can be restored.
    }
  }
  return std::nullopt;
}

std::vector<RunJournal> ReadRunJournals(const Registry& registry) {
  const std::vector<std::string> files = JournalFiles(registry);
  std::vector<RunJournal> journals;
  for (const std::string& file : files) {
    try {
      journals.push_back(ParseRunJournal(ReadFileBytes(file), file));
    } catch (const Error&) {
      // Not a journal of ours (or of a later version): not one that can be restored.
    }
  }
  return journals;
}

namespace {

// The time as UTC text, with milliseconds for ids.
std::string UtcText(std::chrono::system_clock::time_point time, bool for_id) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const year_month_day date{day};
  // The time since midnight, cut to whole milliseconds; flooring to days above keeps it from 0 to
  // just under 24 hours.
  const hh_mm_ss<milliseconds> clock{floor<milliseconds>(time - day)};
  char text[40];
  // The id form has no colons, which Windows file names cannot hold, and its zero-padded fields
  // make text order follow time order. The other form leaves the last argument, the milliseconds,
  // unused, which printf allows.
  std::snprintf(
      text, sizeof text, for_id ? "%04d%02u%02uT%02d%02d%02d.%03dZ" : "%04d-%02u-%02uT%02d:%02d:%02dZ",
      static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

}  // namespace

std::string UtcNow() { return UtcText(std::chrono::system_clock::now(), false); }

// An id counts as taken once its journal file exists; nothing is reserved here. When base is
// taken, base-2 is tried next, then base-3.
std::string NewRunId(const Registry& registry) {
  const std::string base =
      UtcText(std::chrono::system_clock::now(), true) + "-" + std::to_string(CurrentProcessId());
  std::string id = base;
  // Two runs of one process within a millisecond (tests do that) get a number.
  for (int number = 2; FileExists(RunJournalFile(registry, id)); ++number)
    id = base + "-" + std::to_string(number);
  return id;
}

}  // namespace quaystone
