// Package sources come from a cache that looks at the file each time and
// reads it only when its stamp says it may have changed: every change that a
// stamp can show is seen at the next read.
#include "installations/cached_package_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "installations/folder_looks.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/file_times.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

constexpr const char* kFirst = "package P;\r\nrequires\r\n  rtl,\r\n  vcl;\r\nend.\r\n";
// The same size as kFirst, and one longer.
constexpr const char* kSecond = "package P;\r\nrequires\r\n  abc,\r\n  xyz;\r\nend.\r\n";
constexpr const char* kLonger = "package P;\r\nrequires\r\n  abc,\r\n  xyz;\r\nend.\r\n\r\n";

void SetTime(const std::string& path, std::filesystem::file_time_type time) {
  testing::SetModificationTime(path, time);
}

struct ChangeCase {
  const char* name;
  // Changes the file, which was read once with the time stamp given.
  std::function<void(const std::string& path, std::filesystem::file_time_type stamp)> change;
  bool exists_after;
  const char* text_after = kSecond;
};
void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.name; }

class CachedPackageSourceTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CachedPackageSourceTest, TheNextReadSeesTheChange) {
  TempDir dir;
  const std::string path = dir / "P.dpk";
  WriteFile(path, kFirst);
  // Old enough for its stamp to be trusted, unless the case says otherwise.
  const auto old_stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  SetTime(path, old_stamp);
  const auto first = ReadCachedPackageSource(path);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->Header(CompilerSymbols())->requires_clause, (std::vector<std::string>{"rtl", "vcl"}));

  GetParam().change(path, old_stamp);

  const auto second = ReadCachedPackageSource(path);
  if (!GetParam().exists_after) {
    EXPECT_EQ(second, nullptr);
    return;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Text(), GetParam().text_after);
  EXPECT_EQ(second->Header(CompilerSymbols())->requires_clause, (std::vector<std::string>{"abc", "xyz"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedPackageSourceTest,
    ::testing::Values(ChangeCase{"ReplacedByAnotherFileOfTheSameSizeAndTime",
                                 [](const std::string& path, std::filesystem::file_time_type stamp) {
                                   WriteFile(path + ".new", kSecond);
                                   SetTime(path + ".new", stamp);
                                   std::filesystem::rename(ToFsPath(path + ".new"), ToFsPath(path));
                                 },
                                 true},
                      ChangeCase{"RewrittenInPlaceWithAnotherSize",
                                 [](const std::string& path, std::filesystem::file_time_type stamp) {
                                   WriteFile(path, kLonger);
                                   SetTime(path, stamp);
                                 },
                                 true, kLonger},
                      ChangeCase{"RewrittenWithinTheTickOfItsOwnTimeStamp",
                                 [](const std::string& path, std::filesystem::file_time_type) {
                                   // First read while new: a second change within the same tick
                                   // keeps size and time, so its stamp is not trusted.
                                   const auto now = std::filesystem::file_time_type::clock::now();
                                   SetTime(path, now);
                                   ASSERT_NE(ReadCachedPackageSource(path), nullptr);
                                   WriteFile(path, kSecond);
                                   SetTime(path, now);
                                 },
                                 true},
                      ChangeCase{"Removed",
                                 [](const std::string& path, std::filesystem::file_time_type) {
                                   std::filesystem::remove(ToFsPath(path));
                                 },
                                 false},
                      ChangeCase{"ReplacedByAFolder",
                                 [](const std::string& path, std::filesystem::file_time_type) {
                                   std::filesystem::remove(ToFsPath(path));
                                   std::filesystem::create_directory(ToFsPath(path));
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<ChangeCase>& change) { return std::string(change.param.name); });

// A file found missing is remembered as missing; it must still be seen once
// it exists, as a file of its own or again after a removal, whether each
// read stands in a load's scope of folder looks (where the folder's stamp
// tells that nothing was added) or not.
struct MissingCase {
  const char* name;
  bool in_folder_looks;
};
void PrintTo(const MissingCase& missing, std::ostream* out) { *out << missing.name; }

class CachedPackageSourceMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(CachedPackageSourceMissing, AFileFoundMissingIsSeenOnceItExists) {
  TempDir dir;
  const std::string path = dir / "Packages/P.dpk";
  std::filesystem::create_directories(ToFsPath(dir / "Packages"));
  const auto old_stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  auto read = [&] {
    std::optional<FolderLooks> looks;
    if (GetParam().in_folder_looks) looks.emplace();
    return ReadCachedPackageSource(path);
  };
  // Missing from the start, then again after a removal.
  for (const char* text : {kFirst, kSecond}) {
    std::filesystem::remove(ToFsPath(path));
    // A folder whose stamp is settled, as a vendor's folders are.
    SetTime(dir / "Packages", old_stamp);
    ASSERT_EQ(read(), nullptr);
    ASSERT_EQ(read(), nullptr);
    WriteFile(path, text);
    SetTime(path, old_stamp);
    const auto created = read();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Text(), text);
  }
}

INSTANTIATE_TEST_SUITE_P(Reads, CachedPackageSourceMissing,
                         ::testing::Values(MissingCase{"Alone", false}, MissingCase{"InFolderLooks", true}),
                         [](const ::testing::TestParamInfo<MissingCase>& missing) {
                           return std::string(missing.param.name);
                         });

TEST(StampedFileReadTest, ASettledUnchangedStampSkipsTheRead) {
  TempDir dir;
  const std::string path = dir / "P.dpk";
  WriteFile(path, kFirst);
  SetTime(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const auto first = ReadFileUnlessStamped(path, nullptr);
  ASSERT_TRUE(first && first->bytes);
  EXPECT_EQ(*first->bytes, kFirst);
  EXPECT_TRUE(first->stamp.settled);
  const auto second = ReadFileUnlessStamped(path, &first->stamp);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->bytes);
  EXPECT_FALSE(ReadFileUnlessStamped(dir / "missing.dpk", nullptr));
}

// A header is kept per set of symbols, whether the set is shared or a copy:
// each reader gets the requires clause of its own symbols.
TEST(CachedPackageSourceHeaders, EachSetOfSymbolsGetsItsOwnReadSharedOrNot) {
  const CachedPackageSource source("package P;\r\nrequires\r\n  rtl{$IFDEF QS_X}, qsX{$ENDIF};\r\nend.\r\n");
  ASSERT_TRUE(source.ReadsSymbols());
  auto with_x = std::make_shared<CompilerSymbols>();
  with_x->defines = {"QS_X"};
  const auto without_x = std::make_shared<const CompilerSymbols>();
  const std::vector<std::string> rtl{"rtl"};
  const std::vector<std::string> rtl_and_x{"rtl", "qsX"};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first reads" : "kept reads");
    EXPECT_EQ(source.Header(std::shared_ptr<const CompilerSymbols>(with_x))->requires_clause, rtl_and_x);
    EXPECT_EQ(source.Header(without_x)->requires_clause, rtl);
    EXPECT_EQ(source.Header(CompilerSymbols(*with_x))->requires_clause, rtl_and_x);
    EXPECT_EQ(source.Header(CompilerSymbols())->requires_clause, rtl);
    // Another shared set with the same symbols reads as the first.
    EXPECT_EQ(source.Header(std::make_shared<const CompilerSymbols>(*with_x))->requires_clause, rtl_and_x);
  }
}

}  // namespace
}  // namespace quaystone
