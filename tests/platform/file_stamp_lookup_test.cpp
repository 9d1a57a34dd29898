// A look at a file's entry must tell what opening the file would: the same
// stamp for a file, no file where the open finds none.
#include "platform/file_stamp_lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

struct LookupCase {
  const char* name;
  // "P.dpk/P.dpk" treats the file as a folder; the lookup must answer NoFile there, as it does for
  // a missing name.
  const char* path;  // below a folder holding the file "P.dpk" and the folder "Sub.dpk"
  FileStampLookup::Kind kind;
};
// GoogleTest finds this overload by its argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.name; }

class FileStampLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FileStampLookupTest, TellsWhatAnOpenTells) {
  TempDir dir;
  WriteFile(dir / "P.dpk", "package P;\r\n");
  // Dating the file an hour back makes its stamp settled, which the last check below expects; a
  // file written just now would not be.
  std::filesystem::last_write_time(ToFsPath(dir / "P.dpk"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  std::filesystem::create_directory(ToFsPath(dir / "Sub.dpk"));
  const std::string path = dir / GetParam().path;

  const FileStampLookup lookup = LookUpFileStamp(path);
  EXPECT_EQ(lookup.kind, GetParam().kind);
  // No earlier stamp is passed, so there is nothing the file could match and the call reports it
  // whenever it opens one.
  const std::optional<StampedFile> opened = ReadFileUnlessStamped(path, nullptr);
  // For a folder too the open gives no value, so Folder and NoFile both go with an empty result.
  EXPECT_EQ(opened.has_value(), lookup.kind == FileStampLookup::Kind::File);
  // A failed EXPECT does not end the test, so this guard keeps an empty optional from being
  // dereferenced.
  if (opened && lookup.kind == FileStampLookup::Kind::File) {
    EXPECT_TRUE(lookup.stamp.SameAs(opened->stamp));
    EXPECT_EQ(lookup.stamp.settled, opened->stamp.settled);
    EXPECT_TRUE(lookup.stamp.settled);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FileStampLookupTest,
    ::testing::Values(LookupCase{"File", "P.dpk", FileStampLookup::Kind::File},
                      LookupCase{"Missing", "Q.dpk", FileStampLookup::Kind::NoFile},
                      LookupCase{"InAMissingFolder", "Missing/P.dpk", FileStampLookup::Kind::NoFile},
                      LookupCase{"BelowAFile", "P.dpk/P.dpk", FileStampLookup::Kind::NoFile},
                      LookupCase{"Folder", "Sub.dpk", FileStampLookup::Kind::Folder}),
    [](const ::testing::TestParamInfo<LookupCase>& lookup) { return std::string(lookup.param.name); });

TEST(FileStampLookup, AChangedFileHasAnotherStamp) {
  TempDir dir;
  const std::string path = dir / "P.dpk";
  WriteFile(path, "package P;\r\n");
  const FileStampLookup before = LookUpFileStamp(path);
  // The file grows from 12 to 22 bytes, so the two stamps differ in size even if both writes get
  // the same time.
  WriteFile(path, "package P;\r\nrequires\r\n");
  const FileStampLookup after = LookUpFileStamp(path);
  ASSERT_EQ(after.kind, FileStampLookup::Kind::File);
  EXPECT_FALSE(before.stamp.SameAs(after.stamp));
  // The file was written a moment ago, so its stamp is not yet settled, unlike that of the
  // hour-old file above.
  EXPECT_FALSE(after.stamp.settled);
}

}  // namespace
}  // namespace quaystone
