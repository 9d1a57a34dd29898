/*
 * Tests reading and writing the option file as text plus encoding. A round trip has to reproduce
 * the original bytes, and a write that fails at any tested step has to leave the old file whole,
 * with an error naming the path concerned. ErrorOf turns the expected exceptions into strings that
 * the tests can search.
 */
#include "installations/option_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The fallback text contains no path, so a search for a file name in it fails when nothing was
// thrown. Exceptions other than Error pass through.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(OptionFile, WritesBackInTheEncodingItWasReadIn) {
  struct Case {
    std::string bytes;
    OptionFileEncoding encoding;
  };
  // The first literal is split because a hex escape takes all hex digits that follow, and the "e"
  // would join \x9F. The UTF-16 case gives its length, 12, since it contains zero bytes.
  const Case cases[] = {
      {"<Project>\r\n  <A>Gr\xC3\xB6\xC3\x9F"
       "e</A>\r\n</Project>",
       OptionFileEncoding::Utf8},
      {"\xEF\xBB\xBF<Project>\n  <A>x</A>\n</Project>\n", OptionFileEncoding::Utf8WithMark},
      {std::string("\xFF\xFE<\0P\0/\0>\0\xE4\0", 12), OptionFileEncoding::Utf16LeWithMark},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir / "EnvOptions.proj";
    WriteFile(file, c.bytes);
    OptionFileContent content = ReadOptionFile(file);
    EXPECT_EQ(content.encoding, c.encoding);
    EXPECT_EQ(content.text.find('\xEF'), std::string::npos) << "the mark is not part of the text";
    WriteOptionFile(file, content);
    EXPECT_EQ(ReadFile(file), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
  }
  TempDir dir;
  WriteFile(dir / "u16.proj", std::string("\xFF\xFE<\0P\0/\0>\0\xE4\0", 12));
  // The text is UTF-8 whatever the file used: the unit E4 00 becomes C3 A4.
  EXPECT_EQ(ReadOptionFile(dir / "u16.proj").text, "<P/>\xC3\xA4");
}

TEST(OptionFile, AFailedWriteLeavesTheOldFileWholeAndNamesIt) {
  const std::string old_bytes = "\xEF\xBB\xBF<Project>\r\n</Project>\r\n";
  for (const AtomicWriteStep step : {AtomicWriteStep::CreateTemporary, AtomicWriteStep::WriteContent,
                                     AtomicWriteStep::FlushContent, AtomicWriteStep::ReplaceTarget}) {
    TempDir dir;
    const std::string file = dir / "EnvOptions.proj";
    WriteFile(file, old_bytes);
    FailNextAtomicWriteAt(step);
    const std::string error = ErrorOf([&] {
      WriteOptionFile(file, {"<Project><New/></Project>", OptionFileEncoding::Utf8WithMark});
    });
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), old_bytes) << "step " << static_cast<int>(step);
    // One entry means that neither a temporary file nor a backup stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "nothing but the option file is left";
  }
}

TEST(OptionFile, ABackupThatCannotBeWrittenStopsBeforeTheFileIsTouched) {
  TempDir dir;
  const std::string file = dir / "EnvOptions.proj";
  WriteFile(file, "<Project/>");
  // A directory occupies the backup's name, so the backup cannot be written.
  std::filesystem::create_directory(ToFsPath(file + ".bak"));
  const std::string error = ErrorOf([&] {
    WriteOptionFile(file, {"<Project><New/></Project>", OptionFileEncoding::Utf8});
  });
  EXPECT_NE(error.find(file + ".bak"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(file), "<Project/>");
}

TEST(OptionFile, AMissingFileIsAnErrorNamingIt) {
  TempDir dir;
  const std::string file = dir / "BDS/19.0/EnvOptions.proj";
  const std::string error = ErrorOf([&] { ReadOptionFile(file); });
  EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
}  // namespace quaystone
