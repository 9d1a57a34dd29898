/*
 * Checks the registry's text form in two layers. The RegistryFile tests parse a text in memory,
 * query or change it and compare the serialised text byte for byte; the RegistryFileStore tests
 * open a path with OpenRegistryFile and also watch the file on disk while changes, batches,
 * failures and other writers act on it. The last test checks which path OpenMachineRegistry picks
 * from the environment. Values are compared through Shown, which turns them into text, and
 * expected failures through ErrorMessageOf, which gives back the message.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "base/error.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Strings = std::vector<std::string>;

constexpr auto kMachine = RegistryHive::LocalMachine;
constexpr auto kUser = RegistryHive::CurrentUser;
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

RegistryValue Text(std::string text) { return {RegistryValueType::String, std::move(text), 0}; }
RegistryValue Expand(std::string text) { return {RegistryValueType::ExpandString, std::move(text), 0}; }
RegistryValue Number(std::uint32_t number) { return {RegistryValueType::DWord, "", number}; }

// A value as a text that tests compare and failures print.
std::string Shown(const std::optional<RegistryValue>& value) {
  // The type is part of the text, so REG_SZ "same" and REG_EXPAND_SZ "same" compare as different,
  // and a missing value differs from an empty one.
  if (!value) return "absent";
  switch (value->type) {
    case RegistryValueType::String:
      return "REG_SZ \"" + value->text + "\"";
    case RegistryValueType::ExpandString:
      return "REG_EXPAND_SZ \"" + value->text + "\"";
    case RegistryValueType::DWord:
      return "REG_DWORD " + std::to_string(value->number);
  }
  // Reached only by a type outside the three cases. Without a default label, a compiler can warn
  // when a new enumerator has no case.
  return "?";
}

RegistryFile Parsed(std::string_view text) { return RegistryFile::Parse(text, "registry.reg"); }

// Answers an empty text when nothing was thrown, so a check that looks for a path or a reason in
// it fails if the expected error does not come. Only Error is caught; another exception goes on
// and fails the test.
template <typename Call>
std::string ErrorMessageOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

// "$(BDSCOMMONDIR)\Bpl;C:\Komponenten\Größe\Lib\Win32" as the registry editor
// writes an expandable string: UTF-16LE with its NUL, continued past 80 columns.
constexpr std::string_view kSearchPathValue = "$(BDSCOMMONDIR)\\Bpl;C:\\Komponenten\\Größe\\Lib\\Win32";
// Each character takes two bytes, the low one first: 24,00 is "$", f6,00 is "ö", and the last
// 00,00 is the NUL. Line breaks fall between bytes, not characters: the first line ends with 4f
// and the next begins with its 00. So the lines have to be joined before the bytes are decoded.
constexpr std::string_view kSearchPathLines =
    "\"Search Path\"=hex(2):24,00,28,00,42,00,44,00,53,00,43,00,4f,00,4d,00,4d,00,4f,\\\r\n"
    "  00,4e,00,44,00,49,00,52,00,29,00,5c,00,42,00,70,00,6c,00,3b,00,43,00,3a,00,\\\r\n"
    "  5c,00,4b,00,6f,00,6d,00,70,00,6f,00,6e,00,65,00,6e,00,74,00,65,00,6e,00,5c,\\\r\n"
    "  00,47,00,72,00,f6,00,df,00,65,00,5c,00,4c,00,69,00,62,00,5c,00,57,00,69,00,\\\r\n"
    "  6e,00,33,00,32,00,00,00\r\n";

// Mixes strings, a number and expandable strings with hex data of other types, a comment line,
// default values written as "@" and a name that itself holds escaped backslashes.
const std::string kEveryKind = std::string(kHeader) +
                               "; kept as it stands\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Delphi\\7.0]\r\n"
                               "@=\"Delphi 7\"\r\n"
                               "\"RootDir\"=\"C:\\\\Program Files\\\\Borland\\\\Delphi7\\\\\"\r\n"
                               "\"Quote\"=\"say \\\"hi\\\"\"\r\n"
                               "\"Version\"=dword:0000001F\r\n" +
                               std::string(kSearchPathLines) +
                               "\"Größe\"=\"Überall ✓\"\r\n"
                               "\"Binary\"=hex:01,02,ff\r\n"
                               "\"Multi\"=hex(7):41,00,00,00,00,00\r\n"
                               "\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Borland\\Delphi\\7.0\\Known Packages]\r\n"
                               "\"C:\\\\Bpl\\\\X.bpl\"=\"X components\"\r\n"
                               "@=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
                               "\"Quad\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                               "\r\n";

TEST(RegistryFile, AnUnchangedFileSerialisesToItsOwnBytesAndReadsEveryKind) {
  const RegistryFile file = Parsed(kEveryKind);
  EXPECT_EQ(file.Serialize(), kEveryKind);

  const std::string delphi = "SOFTWARE\\Borland\\Delphi\\7.0";
  // The default value "@" is listed under the empty name, and values of types that ReadValue
  // refuses are listed too.
  EXPECT_EQ(file.ValueNames(kMachine, delphi),
            (Strings{"", "RootDir", "Quote", "Version", "Search Path", "Größe", "Binary", "Multi"}));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "")), Shown(Text("Delphi 7")));
  // Names match without case, and each doubled backslash in the file is read as one.
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "rootdir")),
            Shown(Text("C:\\Program Files\\Borland\\Delphi7\\")));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "Quote")), Shown(Text("say \"hi\"")));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "VERSION")), Shown(Number(31)));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "Search Path")),
            Shown(Expand(std::string(kSearchPathValue))));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "Größe")), Shown(Text("Überall ✓")));
  EXPECT_EQ(Shown(file.ReadValue(kMachine, delphi, "Absent")), Shown(std::nullopt));

  const std::string packages = "Software\\Borland\\Delphi\\7.0\\Known Packages";
  EXPECT_EQ(Shown(file.ReadValue(kUser, packages, "C:\\Bpl\\X.bpl")), Shown(Text("X components")));
  EXPECT_EQ(Shown(file.ReadValue(kUser, packages, "")), Shown(Expand("%PATH%")));
  EXPECT_FALSE(file.KeyExists(kMachine, packages)) << "the hives are apart";

  // The message has to quote the name as the caller spelled it, "multi", although the file says
  // "Multi".
  const std::string message = ErrorMessageOf([&] { file.ReadValue(kMachine, delphi, "multi"); });
  for (const char* part :
       {"registry.reg", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Delphi\\7.0", "\"multi\"", "hex(7)"}) {
    EXPECT_NE(message.find(part), std::string::npos) << part << " missing in: " << message;
  }
  EXPECT_THROW(file.ReadValue(kUser, packages, "Quad"), Error);
}

TEST(RegistryFile, ReadsEveryEncodingAndLineEndAndWritesUtf8WithCrLf) {
  const std::string canonical = std::string(kHeader) +
                                "[HKEY_CURRENT_USER\\Software\\Q]\r\n"
                                "\"Name\"=\"Ärger\"\r\n"
                                "@=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
                                "\r\n";
  std::string lf_only;
  for (char c : canonical) {
    if (c != '\r') lf_only.push_back(c);
  }
  // All five inputs hold the same content. In the last one 0xC4 is "Ä", and its expandable string
  // has one byte per character, 25,50,41,54,48,25,00, where the version 5.00 form has two.
  const std::pair<const char*, std::string> cases[] = {
      {"UTF-8 with CR LF", canonical},
      {"UTF-8 with LF", lf_only},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + canonical},
      {"UTF-16LE with mark", "\xFF\xFE" + Utf8ToUtf16Le(canonical)},
      {"REGEDIT4 in Windows-1252",
       "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Q]\r\n\"Name\"=\"\xC4rger\"\r\n@=hex(2):25,50,41,54,48,"
       "25,00\r\n\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const RegistryFile file = Parsed(bytes);
    EXPECT_EQ(Shown(file.ReadValue(kUser, "Software\\Q", "Name")), Shown(Text("Ärger")));
    EXPECT_EQ(Shown(file.ReadValue(kUser, "Software\\Q", "")), Shown(Expand("%PATH%")));
    // Whatever came in, the output is UTF-8 without a mark, with CR LF, the 5.00 header and
    // two-byte characters in the hex data.
    EXPECT_EQ(file.Serialize(), canonical);
  }
}

TEST(RegistryFile, KeysMatchWithoutCaseAndEnumerateInTheOrderTheyFirstAppear) {
  const RegistryFile file = Parsed(std::string(kHeader) +
                                   "[HKEY_CURRENT_USER\\Software\\Beta\\Child]\r\n"
                                   "\"X\"=\"1\"\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Alpha]\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\SOFTWARE\\beta]\r\n"
                                   "\"Y\"=\"first\"\r\n"
                                   "\"y\"=\"last wins\"\r\n\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Gamma]\r\n\r\n");
  // The later spelling "SOFTWARE" adds no second name; the first one seen is kept.
  EXPECT_EQ(file.SubKeyNames(kUser, ""), Strings{"Software"});
  // Beta comes first because the path of its child already names it, although its own section is
  // the third.
  EXPECT_EQ(file.SubKeyNames(kUser, "software"), (Strings{"Beta", "Alpha", "Gamma"}));
  EXPECT_EQ(file.SubKeyNames(kUser, "\\Software\\BETA"), Strings{"Child"});
  EXPECT_TRUE(file.KeyExists(kUser, "\\software\\beta\\CHILD"));
  EXPECT_FALSE(file.KeyExists(kUser, "Software\\Child"));
  // "Y" and "y" are one value: the first spelling gives the name, the last line gives the data.
  EXPECT_EQ(file.ValueNames(kUser, "Software\\Beta"), Strings{"Y"});
  EXPECT_EQ(Shown(file.ReadValue(kUser, "Software\\Beta", "Y")), Shown(Text("last wins")));
  EXPECT_EQ(Shown(file.ReadValue(kUser, "Software\\Beta\\Child", "x")), Shown(Text("1")));
  EXPECT_TRUE(file.SubKeyNames(kUser, "Software\\Nowhere").empty());
  EXPECT_TRUE(file.ValueNames(kUser, "Software\\Nowhere").empty());
  // An empty part inside a path is an error and not a key that is merely absent, while the leading
  // backslash above is accepted.
  EXPECT_THROW(file.KeyExists(kUser, "Software\\\\Beta"), Error);
}

// What a reader of the serialised text sees must be what the changed content says.
void ExpectSameAfterReload(const RegistryFile& file, RegistryHive hive, const std::string& key) {
  // Parses the serialised text and compares this key in both, then calls itself for each subkey,
  // so a start at the empty key covers the whole hive. The recursion ends at keys without subkeys.
  const RegistryFile reloaded = Parsed(file.Serialize());
  EXPECT_EQ(reloaded.Serialize(), file.Serialize());
  EXPECT_EQ(reloaded.KeyExists(hive, key), file.KeyExists(hive, key)) << key;
  EXPECT_EQ(reloaded.ValueNames(hive, key), file.ValueNames(hive, key)) << key;
  const Strings subkeys = file.SubKeyNames(hive, key);
  EXPECT_EQ(reloaded.SubKeyNames(hive, key), subkeys) << key;
  // The root's subkeys get no leading separator: "Software" first, then "Software\Q".
  for (const std::string& subkey : subkeys)
    ExpectSameAfterReload(file, hive, key.empty() ? subkey : key + "\\" + subkey);
}

TEST(RegistryFile, ChangesKeepTheOrderAndPutNewEntriesLast) {
  RegistryFile file = Parsed(std::string(kHeader) +
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n"
                             "\"A\"=\"1\"\r\n"
                             "\"Z\"=\"last\"\r\n"
                             "\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\r\n"
                             "\"B\"=dword:00000001\r\n");
  // The new value goes after "Z" and before the blank line that closes the section.
  EXPECT_TRUE(file.WriteValue(kMachine, "software\\q", "New", Text("x\\y \"z\"")));
  // Replaces the data where the value stands and keeps the file's spelling "A".
  EXPECT_TRUE(file.WriteValue(kMachine, "SOFTWARE\\Q", "a", Text("2")));
  EXPECT_TRUE(file.WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "B", Number(0xDEADBEEF)));
  EXPECT_TRUE(file.WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "", Text("default")));
  // A quoted string cannot span lines, so this text has to be written as hex(1), which is REG_SZ
  // as bytes: 0d,00,0a,00 is the line break, and 00,00 ends it.
  EXPECT_TRUE(file.WriteValue(kUser, "Software\\Fresh\\Key", "Lines", Text("one\r\ntwo")));
  EXPECT_TRUE(file.CreateKey(kMachine, "SOFTWARE\\Q\\Empty"));
  EXPECT_TRUE(file.WriteValue(kMachine, "SOFTWARE\\Q\\Empty\\Deep", "Search Path",
                              Expand(std::string(kSearchPathValue))));

  // New sections follow in the order of the calls, whatever their hive, so the user's key stands
  // before the machine's Empty and Deep. The last section of the input had no closing blank line;
  // one is added before the next section starts.
  EXPECT_EQ(file.Serialize(), std::string(kHeader) +
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n"
                                  "\"A\"=\"2\"\r\n"
                                  "\"Z\"=\"last\"\r\n"
                                  "\"New\"=\"x\\\\y \\\"z\\\"\"\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\r\n"
                                  "\"B\"=dword:deadbeef\r\n"
                                  "@=\"default\"\r\n"
                                  "\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Fresh\\Key]\r\n"
                                  "\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,74,00,77,00,6f,00,00,00\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Empty]\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Empty\\Deep]\r\n" +
                                  std::string(kSearchPathLines) + "\r\n");
  EXPECT_EQ(file.SubKeyNames(kMachine, "SOFTWARE\\Q"), (Strings{"Sub", "Empty"}));
  EXPECT_EQ(file.SubKeyNames(kUser, "Software"), Strings{"Fresh"});
  EXPECT_EQ(Shown(file.ReadValue(kUser, "Software\\Fresh\\Key", "Lines")), Shown(Text("one\r\ntwo")));
  ExpectSameAfterReload(file, kMachine, "");
  ExpectSameAfterReload(file, kUser, "");
}

TEST(RegistryFile, DeletingKeysTakesTheirSubtreesAndKeepsTheirParents) {
  RegistryFile file = Parsed(std::string(kHeader) +
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Solo\\Only\\Child]\r\n"
                             "\"C\"=\"1\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Keep]\r\n"
                             "\"K\"=\"1\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Gone]\r\n"
                             "\"G\"=\"1\"\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Gone\\Deeper]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Gone Too]\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Last]\r\n\r\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE\\Q\\Gone]\r\n\r\n");
  // The match goes by whole path parts: Gone\Deeper goes as well, but "Gone Too", which merely
  // starts with the same letters, stays, and so does the key of the same name in the other hive.
  EXPECT_TRUE(file.DeleteKey(kMachine, "software\\q\\GONE"));
  EXPECT_TRUE(file.KeyExists(kUser, "SOFTWARE\\Q\\Gone"));
  EXPECT_FALSE(file.KeyExists(kMachine, "SOFTWARE\\Q\\Gone\\Deeper"));
  EXPECT_EQ(file.SubKeyNames(kMachine, "SOFTWARE\\Q"), (Strings{"Keep", "Gone Too", "Last"}));

  // Only the deleted key named its parent; the parent stays, in its place.
  EXPECT_TRUE(file.DeleteKey(kMachine, "SOFTWARE\\Solo\\Only\\Child"));
  EXPECT_TRUE(file.KeyExists(kMachine, "SOFTWARE\\Solo\\Only"));
  EXPECT_EQ(file.SubKeyNames(kMachine, "SOFTWARE"), (Strings{"Solo", "Q"}));

  EXPECT_TRUE(file.DeleteValue(kMachine, "SOFTWARE\\Q\\Keep", "k"));
  EXPECT_TRUE(file.KeyExists(kMachine, "SOFTWARE\\Q\\Keep"));
  EXPECT_FALSE(file.DeleteValue(kMachine, "SOFTWARE\\Q\\Keep", "K"));
  EXPECT_FALSE(file.DeleteKey(kMachine, "SOFTWARE\\Q\\Gone"));
  EXPECT_THROW(file.DeleteKey(kMachine, ""), Error);

  // Solo\Only was known only from its child's path. Deleting the child would make it vanish from
  // the text, so it now has a section of its own in the child's place.
  EXPECT_EQ(file.Serialize(), std::string(kHeader) +
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Solo\\Only]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Keep]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Gone Too]\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Last]\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\SOFTWARE\\Q\\Gone]\r\n\r\n");
  ExpectSameAfterReload(file, kMachine, "");
}

TEST(RegistryFile, AChangeThatChangesNothingSaysSo) {
  const std::string text = std::string(kHeader) +
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\r\n"
                           "\"Text\"=\"same\"\r\n"
                           "\"Number\"=dword:00000010\r\n" +
                           std::string(kSearchPathLines) + "\r\n";
  RegistryFile file = Parsed(text);
  // The return value says whether the content changed; a name or key in another case is no change.
  EXPECT_FALSE(file.WriteValue(kMachine, "software\\q\\sub", "TEXT", Text("same")));
  EXPECT_FALSE(file.WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "Number", Number(16)));
  EXPECT_FALSE(
      file.WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "Search Path", Expand(std::string(kSearchPathValue))));
  EXPECT_FALSE(file.CreateKey(kMachine, "SOFTWARE\\Q\\SUB"));
  // Q has no section but exists as the parent of Sub, so there is nothing to create.
  EXPECT_FALSE(file.CreateKey(kMachine, "SOFTWARE\\Q"));
  EXPECT_FALSE(file.DeleteValue(kMachine, "SOFTWARE\\Q\\Sub", "Absent"));
  EXPECT_FALSE(file.DeleteKey(kMachine, "SOFTWARE\\Absent"));
  EXPECT_EQ(file.Serialize(), text);

  // The same text with another type is a change.
  EXPECT_TRUE(file.WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "Text", Expand("same")));
}

TEST(RegistryFile, AMalformedLineIsAnErrorNamingFileAndLine) {
  const std::string key = std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n";
  const struct {
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {key + "\"Name\"=\"unterminated\r\n", 4, "unterminated"},
      {key + "\"Na\\me\"=\"x\"\r\n", 4, "bad escape"},
      {key + "\"N\"=\"a\\tb\"\r\n", 4, "bad escape"},
      {key + "\"N\"=\"x\" trailing\r\n", 4, "after the closing quote"},
      {key + "\"N\"=dword:1f\r\n", 4, "bad dword"},
      {key + "\"N\"=dword:0000001g\r\n", 4, "bad dword"},
      {key + "\"N\"=hex(2):41,00\r\n", 4, "terminating 00,00"},
      {key + "\"N\"=hex(2):41,00,00\r\n", 4, "odd number"},
      {key + "\"N\"=hex:0g\r\n", 4, "bad byte"},
      {key + "\"N\"=hex:01,\r\n", 4, "ends with a comma"},
      {key + "\"N\"=hex(zz):01\r\n", 4, "bad value type"},
      {key + "\"N\"=hex:01,\\\r\n", 4, "ends in the middle of the value \"N\""},
      {key + "\"N\"=hex:01,\\\r\n  02,0x\r\n", 5, "bad byte"},
      {key + "\"N\"\r\n", 4, "\"=\" is missing"},
      {key + "\"N\"=\r\n", 4, "has no data"},
      {key + "\"N\"=text\r\n", 4, "unknown kind of value data"},
      {key + "\"N\"=-\r\n", 4, "deleting a value"},
      {key + "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n", 4, "deleting a key"},
      {key + "[HKEY_CLASSES_ROOT\\.pas]\r\n", 4, "HKEY_CLASSES_ROOT"},
      {key + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\X]\r\n", 4, "empty part"},
      {key + "[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n", 4, "does not end with \"]\""},
      {key + "garbage\r\n", 4, "not a key, a value or a comment"},
      {std::string(kHeader) + "\"N\"=\"x\"\r\n", 3, "before the first key"},
      {"[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n", 1, "not a registry file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = ErrorMessageOf([&] { Parsed(c.text); });
    // rfind with position 0 tests for a prefix: it answers 0 only when the message begins with
    // this text.
    EXPECT_EQ(message.rfind("registry.reg, line " + std::to_string(c.line) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

TEST(RegistryFile, AFileCutInsideALineIsAnErrorAtThatLine) {
  const std::string text = std::string(kHeader) +
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n"
                           "@=\"x\"\r\n"
                           "\"Name\"=\"Value\"\r\n"
                           "\"N\"=dword:0000001f\r\n"
                           "\"E\"=hex(2):25,00,00,00\r\n" +
                           std::string(kSearchPathLines);
  int line = 1;
  // The cut starts at 1 and ends before the full length, so both text[cut - 1] and text[cut]
  // exist.
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    // A kept line feed means that the cut lies on the next line, so line is the one where the
    // error is due.
    if (text[cut - 1] == '\n') ++line;
    // Cuts right after a line end, between CR and LF, or just before the CR leave whole lines,
    // which may well parse. For @="x" the cut before the last quote counts, the one after it does
    // not.
    const bool inside_line = text[cut - 1] != '\r' && text[cut - 1] != '\n' && text[cut] != '\r';
    if (!inside_line) continue;
    SCOPED_TRACE(text.substr(0, cut));
    const std::string message = ErrorMessageOf([&] { Parsed(text.substr(0, cut)); });
    EXPECT_EQ(message.rfind("registry.reg, line " + std::to_string(line) + ": ", 0), 0u) << message;
  }
}

// Sets or unsets environment variables, restoring them at the end of the scope.
class ScopedEnvironment {
 public:
  // Goes backwards, so that a variable set twice ends with the value it had before the first Set.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }
  // The name is kept as a pointer and has to outlive this object, as string literals do. The old
  // value is copied, because setenv and unsetenv may invalidate what getenv returned.
  void Set(const char* name, std::optional<std::string> value) {
    const char* old = ::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Apply(name, value);
  }

 private:
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::filesystem::file_time_type ModificationTime(const std::string& path) {
  return std::filesystem::last_write_time(ToFsPath(path));
}

void SetModificationTime(const std::string& path, std::filesystem::file_time_type time) {
  std::filesystem::last_write_time(ToFsPath(path), time);
}

TEST(RegistryFileStore, AMissingFileIsEmptyAndTheFirstWriteCreatesItAndItsFolder) {
  TempDir dir;
  const std::string path = dir / "config/quaystone/registry.reg";
  // Opening a missing file, reading from it and a delete that finds nothing must not create it;
  // the check below comes before the first real change.
  const auto registry = OpenRegistryFile(path);
  EXPECT_TRUE(registry->SubKeyNames(kUser, "").empty());
  EXPECT_FALSE(registry->DeleteKey(kUser, "Software"));
  EXPECT_FALSE(FileExists(path));

  registry->WriteValue(kUser, "Software\\Q", "N", Text("v"));
  EXPECT_EQ(ReadFile(path), std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\Q]\r\n\"N\"=\"v\"\r\n\r\n");
}

TEST(RegistryFileStore, ChangesThatChangeNothingLeaveTheFileUntouched) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  // UTF-16 with LF line ends: any rewrite would show in the bytes.
  const std::string bytes = "\xFF\xFE" + Utf8ToUtf16Le(
                                             "Windows Registry Editor Version 5.00\n\n"
                                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\n"
                                             "\"Text\"=\"same\"\n\n");
  WriteFile(path, bytes);
  // Any rewrite, in place or by a new file renamed over it, gives a new time.
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10);
  SetModificationTime(path, long_ago);
  // As the file system stores it (Windows counts in steps of 100 ns).
  const auto stored = ModificationTime(path);

  const auto registry = OpenRegistryFile(path);
  registry->WriteValue(kMachine, "software\\q\\sub", "TEXT", Text("same"));
  registry->CreateKey(kMachine, "SOFTWARE\\Q");
  EXPECT_FALSE(registry->DeleteValue(kMachine, "SOFTWARE\\Q\\Sub", "Absent"));
  EXPECT_FALSE(registry->DeleteKey(kMachine, "SOFTWARE\\Absent"));

  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_EQ(ModificationTime(path), stored);
}

TEST(RegistryFileStore, SeesWhatOthersWroteAndNeverWritesOverIt) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n";
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"1\"\r\n\r\n");
  const auto mine = OpenRegistryFile(path);
  const auto theirs = OpenRegistryFile(path);
  EXPECT_EQ(Shown(mine->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("1")));

  theirs->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("2"));
  // mine has already read "1", so it has to notice that the file changed and read it again.
  EXPECT_EQ(Shown(mine->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("2")));

  // Same size and same time stamp: reads may miss it, a write must not lose it.
  const auto stamp = ModificationTime(path);
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"3\"\r\n\r\n");
  SetModificationTime(path, stamp);
  // The write has to start from the file's bytes and not from the copy in memory, which may still
  // say "2": a write from that copy would undo the "3".
  mine->WriteValue(kMachine, "SOFTWARE\\Q", "Mine", Number(1));
  EXPECT_EQ(ReadFile(path), std::string(kHeader) + key + "\"N\"=\"3\"\r\n\"Mine\"=dword:00000001\r\n\r\n");
  EXPECT_EQ(Shown(theirs->ReadValue(kMachine, "SOFTWARE\\Q", "Mine")), Shown(Number(1)));
}

TEST(RegistryFileStore, AnInterruptedWriteLeavesTheOldFileAndTheRegistryAgreeing) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string old_text =
      std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"old\"\r\n\r\n";
  WriteFile(path, old_text);
  const auto registry = OpenRegistryFile(path);
  for (const AtomicWriteStep step : {AtomicWriteStep::CreateTemporary, AtomicWriteStep::WriteContent,
                                     AtomicWriteStep::FlushContent, AtomicWriteStep::ReplaceTarget}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Arms one failure for the next atomic write, so each round fails at another step and the
    // write after the loop goes through.
    FailNextAtomicWriteAt(step);
    const std::string message =
        ErrorMessageOf([&] { registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("new")); });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path), old_text);
    // No temporary file left: only the file and the lock that its changes take.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    EXPECT_TRUE(std::filesystem::exists(ToFsPath(path + ".lock")));
    // The failed value must not stay in memory. If it did, reads would disagree with the disk, and
    // writing "new" again after the loop would look like no change and be dropped.
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("old")));
  }
  registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("new"));
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("new")));

  // The write at a batch's end: the batch's changes are gone with it, and
  // none of them is written later by surprise.
  const std::string new_text = ReadFile(path);
  {
    RegistryBatch batch(*registry);
    registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("newer"));
    FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget);
    // Commit raises the error itself, and the batch's destructor must not write "newer" after all.
    EXPECT_NE(ErrorMessageOf([&] { batch.Commit(); }).find(path), std::string::npos);
  }
  EXPECT_EQ(ReadFile(path), new_text);
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("new")));
  // A later change to another value would carry "newer" to the disk if it were still held; a fresh
  // OpenRegistryFile reads what was really written.
  registry->WriteValue(kMachine, "SOFTWARE\\Q", "M", Text("m"));
  EXPECT_EQ(Shown(OpenRegistryFile(path)->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("new")));
}

TEST(RegistryFileStore, AStrayByteChangesNoOtherLetterAndAChangeKeepsEveryOtherLineByteForByte) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  // 0xE9 alone is not valid UTF-8 and is read as the Windows-1252 "é", while C3 BC in the line
  // above is a proper pair for "ü". The choice is made for the stray byte, not for the file as a
  // whole, or the letters of the other values would be garbled.
  const std::string before_count = std::string(kHeader) +
                                   "[HKEY_CURRENT_USER\\Software\\Q]\r\n"
                                   "\"Author\"=\"J\xC3\xBCrgen M\xC3\xBCller \xE5\x90\x8D\"\r\n"
                                   "; Caf\xE9\r\n"
                                   "\"Stray\"=\"Caf\xE9\"\r\n";
  const std::string after_count =
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Caf\xE9]\r\n"
      "\"Name\"=\"\xC3\xA4\xE4\"\r\n"
      "\r\n";
  WriteFile(path, before_count + "\"Count\"=dword:00000001\r\n" + after_count);
  const auto registry = OpenRegistryFile(path);
  EXPECT_EQ(Shown(registry->ReadValue(kUser, "Software\\Q", "Author")), Shown(Text("Jürgen Müller 名")));
  EXPECT_EQ(Shown(registry->ReadValue(kUser, "Software\\Q", "Stray")), Shown(Text("Café")));
  // C3 A4 is "ä" in UTF-8 and the lone E4 is "ä" in Windows-1252, so both forms in one value read
  // alike.
  EXPECT_EQ(Shown(registry->ReadValue(kUser, "Software\\Café", "Name")), Shown(Text("ää")));

  registry->WriteValue(kUser, "Software\\Q", "Count", Number(2));
  // Only the Count line differs. Writing everything out as UTF-8 would have changed the stray
  // bytes in the comment, the values and the key name.
  EXPECT_EQ(ReadFile(path), before_count + "\"Count\"=dword:00000002\r\n" + after_count);

  // A value that a run changes is written as UTF-8.
  registry->WriteValue(kUser, "Software\\Q", "Stray", Text("Café!"));
  EXPECT_EQ(ReadFile(path), std::string(kHeader) +
                                "[HKEY_CURRENT_USER\\Software\\Q]\r\n"
                                "\"Author\"=\"J\xC3\xBCrgen M\xC3\xBCller \xE5\x90\x8D\"\r\n"
                                "; Caf\xE9\r\n"
                                "\"Stray\"=\"Caf\xC3\xA9!\"\r\n"
                                "\"Count\"=dword:00000002\r\n" +
                                after_count);
}

TEST(RegistryFileStore, AFileThatBecameEmptyOrUnreadableIsNeverWrittenBack) {
  // What a run saw when another program wrote the file in place.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"blank lines", "\r\n\r\n"},
      {"only the header", std::string(kHeader)},
      {"cut inside a line", std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"cu"},
  };
  // An empty text or a lone header would pass for a registry without keys. Since this object has
  // already seen content there, saving over it could destroy what the other program is still
  // writing, so the change is refused.
  for (const auto& [name, foreign] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir / "registry.reg";
    WriteFile(path, std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"1\"\r\n\r\n");
    const auto registry = OpenRegistryFile(path);
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("1")));
    WriteFile(path, foreign);

    const std::string message =
        ErrorMessageOf([&] { registry->WriteValue(kMachine, "SOFTWARE\\Q", "M", Text("2")); });
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(ReadFile(path), foreign);
    EXPECT_NE(ErrorMessageOf([&] { registry->ReadValue(kMachine, "SOFTWARE\\Q", "N"); }).find(path),
              std::string::npos);
  }
}

TEST(RegistryFileStore, AChangeWaitsForTheFileLockThatAnotherProcessHolds) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string before =
      std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"1\"\r\n\r\n";
  WriteFile(path, before);
  const auto registry = OpenRegistryFile(path);
  // The lock is on a file of its own beside the registry, so replacing the registry file does not
  // replace the lock.
  auto held = LockFileExclusively(path + ".lock");
  std::jthread change([&] { registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("2")); });
  // The pause gives the thread time to get to the lock. A slow thread cannot make the check fail,
  // since the file is then unchanged as well.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadFile(path), before);
  // Has to come before the join, or the thread would wait for the lock and this one for the
  // thread.
  held.reset();
  change.join();
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("2")));
}

// Bytes of the same size and time stamp as the file's: only a read sees them.
void ReplaceUnseen(const std::string& path, const std::string& bytes) {
  const auto stamp = ModificationTime(path);
  // Another size would let a check of the file's size notice the change, and the calling test
  // would prove nothing. A failed ASSERT leaves only this function, not the calling test.
  ASSERT_EQ(bytes.size(), ReadFile(path).size());
  WriteFile(path, bytes);
  SetModificationTime(path, stamp);
}

TEST(RegistryFileStore, AChangeThatChangesNothingReadsNothing) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string before =
      std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"1\"\r\n\r\n";
  WriteFile(path, before);
  SetModificationTime(path, ModificationTime(path) - std::chrono::hours(1));
  const auto registry = OpenRegistryFile(path);
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("1")));
  // Unparsable: a change that read the file would raise an error.
  const std::string unreadable(before.size(), '#');
  ReplaceUnseen(path, unreadable);
  // These four calls are judged against the copy in memory, which still has "N" as "1" and knows
  // the key.
  registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("1"));
  registry->CreateKey(kMachine, "SOFTWARE\\Q");
  EXPECT_FALSE(registry->DeleteValue(kMachine, "SOFTWARE\\Q", "Absent"));
  EXPECT_FALSE(registry->DeleteKey(kMachine, "SOFTWARE\\Absent"));
  EXPECT_EQ(ReadFile(path), unreadable);
  // A real change reads the file, and refuses to write over what it cannot parse.
  EXPECT_NE(ErrorMessageOf([&] { registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("2")); }).find(path),
            std::string::npos);
  EXPECT_EQ(ReadFile(path), unreadable);
}

TEST(RegistryFileStore, ABatchWritesItsChangesOnceAtItsEndAndReadsSeeThemMeanwhile) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n";
  const std::string before = std::string(kHeader) + key + "\"N\"=\"1\"\r\n\r\n";
  WriteFile(path, before);
  const auto registry = OpenRegistryFile(path);
  {
    RegistryBatch outer(*registry);
    registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("2"));
    {
      RegistryBatch inner(*registry);
      registry->WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "M", Number(3));
      // Only the outermost batch writes: after this Commit the file still has its old bytes, as
      // the check below shows.
      inner.Commit();
    }
    // M can be deleted although it has never been on disk, and the value written after that, 4, is
    // the one that lasts.
    EXPECT_TRUE(registry->DeleteValue(kMachine, "SOFTWARE\\Q\\Sub", "M"));
    registry->WriteValue(kMachine, "SOFTWARE\\Q\\Sub", "M", Number(4));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("2")));
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q\\Sub", "M")), Shown(Number(4)));
    // Another process writes meanwhile: the write at the end keeps its change.
    WriteFile(path, std::string(kHeader) + key + "\"N\"=\"1\"\r\n\"T\"=\"x\"\r\n\r\n");
    // The changes are applied to the file as it is now, not to the copy from the batch's start. N
    // becomes 2 and Sub is added, while the foreign T stays.
    outer.Commit();
  }
  EXPECT_EQ(ReadFile(path), std::string(kHeader) + key + "\"N\"=\"2\"\r\n\"T\"=\"x\"\r\n\r\n" +
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q\\Sub]\r\n\"M\"=dword:00000004\r\n\r\n");
  EXPECT_EQ(Shown(OpenRegistryFile(path)->ReadValue(kMachine, "SOFTWARE\\Q", "T")), Shown(Text("x")));
}

TEST(RegistryFileStore, InsideABatchOnlyTheFirstReadLooksAtTheFile) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n";
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"1\"\r\n\r\n");
  const auto registry = OpenRegistryFile(path);
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("1")));
  // Written before the batch: its first read sees it.
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"22\"\r\n\r\n");
  {
    RegistryBatch batch(*registry);
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("22")));
    // Unparsable, and of another size: a read that looked at the file would fail.
    WriteFile(path, std::string(kHeader) + key + "\"N\"=\"cut");
    EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("22")));
    // Inside the batch a write too goes by the copy in memory; the broken file raises no error
    // until Commit.
    registry->WriteValue(kMachine, "SOFTWARE\\Q", "M", Text("3"));
    EXPECT_TRUE(registry->KeyExists(kMachine, "SOFTWARE\\Q"));
    // The write at the end starts from the file as it is, and refuses what it cannot parse.
    EXPECT_NE(ErrorMessageOf([&] { batch.Commit(); }).find(path), std::string::npos);
  }
  // With a readable file back in place, the read answers "4" and not the batch's "22", so nothing
  // of the failed batch lives on.
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"4\"\r\n\r\n");
  EXPECT_EQ(Shown(registry->ReadValue(kMachine, "SOFTWARE\\Q", "N")), Shown(Text("4")));
}

TEST(RegistryFileStore, ABatchLeftByAnErrorOrWrittenOnItsWayStillWritesWhatItHolds) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n";
  WriteFile(path, std::string(kHeader) + key + "\"N\"=\"1\"\r\n\r\n");
  const auto registry = OpenRegistryFile(path);
  try {
    // Commit is never called: leaving the scope by the exception runs the destructor, which writes
    // what the batch still holds.
    RegistryBatch batch(*registry);
    registry->WriteValue(kMachine, "SOFTWARE\\Q", "N", Text("2"));
    // Writes what the batch has collected so far without ending it, so the change to M below can
    // still be part of it.
    registry->WriteBatch();
    EXPECT_EQ(ReadFile(path), std::string(kHeader) + key + "\"N\"=\"2\"\r\n\r\n");
    registry->WriteValue(kMachine, "SOFTWARE\\Q", "M", Text("3"));
    throw Error("a later step failed");
  } catch (const Error&) {
  }
  EXPECT_EQ(ReadFile(path), std::string(kHeader) + key + "\"N\"=\"2\"\r\n\"M\"=\"3\"\r\n\r\n");
}

TEST(RegistryFileStore, AMalformedFileNamesItsPath) {
  TempDir dir;
  const std::string path = dir / "registry.reg";
  WriteFile(path, std::string(kHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Q]\r\n\"N\"=\"cut");
  const std::string message = ErrorMessageOf([&] { OpenRegistryFile(path); });
  EXPECT_EQ(message.rfind(path + ", line 4: ", 0), 0u) << message;
}

TEST(MachineRegistry, FollowsQuaystoneRegistryThenXdgConfigHomeThenHome) {
  // Windows builds read the system's own registry, tested in tests/platform/win32.
  if (PathDelim == '\\') GTEST_SKIP() << "the machine's registry is the system's own here";
  TempDir dir;
  // The fields are in order of precedence, and each row moves on by one: an explicit file, then
  // the XDG folder, then .config in HOME. In the last row an empty QUAYSTONE_REGISTRY counts as
  // not set, and a relative XDG_CONFIG_HOME is passed over.
  const struct {
    std::optional<std::string> registry, xdg, home;
    std::string expected;
  } cases[] = {
      {dir / "explicit.reg", dir / "xdg", dir / "home", dir / "explicit.reg"},
      {std::nullopt, dir / "xdg", dir / "home", dir / "xdg/quaystone/registry.reg"},
      {"", "relative/ignored", dir / "home", dir / "home/.config/quaystone/registry.reg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Made anew in each round, so the destructor restores the environment before the next case.
    ScopedEnvironment environment;
    environment.Set("QUAYSTONE_REGISTRY", c.registry);
    environment.Set("XDG_CONFIG_HOME", c.xdg);
    environment.Set("HOME", c.home);
    // The value written is the expected path itself, so finding it there shows that this case, not
    // another, wrote that file.
    OpenMachineRegistry()->WriteValue(kUser, "Software\\Q", "N", Text(c.expected));
    EXPECT_EQ(Shown(OpenRegistryFile(c.expected)->ReadValue(kUser, "Software\\Q", "N")),
              Shown(Text(c.expected)));
  }
}

}  // namespace
}  // namespace quaystone
