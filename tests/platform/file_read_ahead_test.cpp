// A read-ahead reads the files of a list on threads of its own and hands each
// read to the first call that asks for the file: what the calls get must be
// what reading the files one after the other gives, file by file.
#include "platform/file_read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Files of distinct contents, a name without a file, a folder, and a name
// given twice.
struct Listing {
  std::vector<std::string> paths;
  std::vector<std::optional<std::string>> contents;  // none where there is no file
};

Listing MakeListing(const TempDir& dir, std::size_t files) {
  Listing listing;
  for (std::size_t i = 0; i < files; ++i) {
    const std::string path = dir / ("p" + std::to_string(i) + ".dpk");
    const std::string content = "package p" + std::to_string(i) + ";\r\n" + std::string(i % 97, 'x');
    WriteFile(path, content);
    listing.paths.push_back(path);
    listing.contents.emplace_back(content);
    if (i == files / 3) {
      listing.paths.push_back(dir / "missing.dpk");
      listing.contents.emplace_back();
      std::filesystem::create_directory(ToFsPath(dir / "folder.dpk"));
      listing.paths.push_back(dir / "folder.dpk");
      listing.contents.emplace_back();
      listing.paths.push_back(listing.paths.front());
      listing.contents.push_back(listing.contents.front());
    }
  }
  return listing;
}

void ChangeEveryFile(const Listing& listing) {
  for (std::size_t i = 0; i < listing.paths.size(); ++i) {
    if (listing.contents[i]) WriteFile(listing.paths[i], *listing.contents[i] + " changed");
  }
}

std::optional<std::string> BytesOf(const std::string& path) {
  const std::optional<StampedFile> file = ReadFileUnlessStamped(path, nullptr);
  if (!file) return std::nullopt;
  EXPECT_TRUE(file->bytes) << path;
  return file->bytes ? *file->bytes : std::string();
}

TEST(FileReadAheadTest, EachCallGetsItsOwnFileAsReadAhead) {
  TempDir dir;
  const Listing listing = MakeListing(dir, 300);
  FileReadAhead read_ahead(listing.paths, 4);
  read_ahead.WaitForAll();
  // Changed after the reads: a call that shows the old content took the read
  // made ahead.
  ChangeEveryFile(listing);
  for (std::size_t i = 0; i < listing.paths.size(); ++i) {
    SCOPED_TRACE(listing.paths[i]);
    const bool first_name = i == 0 || listing.paths[i] != listing.paths.front();
    if (first_name) {
      EXPECT_EQ(BytesOf(listing.paths[i]), listing.contents[i]);
    } else {
      EXPECT_EQ(BytesOf(listing.paths[i]), *listing.contents[i] + " changed");
    }
  }
}

TEST(FileReadAheadTest, AReadIsHandedOverOnceAndOnlyWhileTheReadAheadLives) {
  TempDir dir;
  const Listing listing = MakeListing(dir, 100);
  const std::string& path = listing.paths[5];
  {
    FileReadAhead read_ahead(listing.paths, 2);
    read_ahead.WaitForAll();
    ChangeEveryFile(listing);
    EXPECT_EQ(BytesOf(path), listing.contents[5]);
    EXPECT_EQ(BytesOf(path), *listing.contents[5] + " changed");
  }
  EXPECT_EQ(BytesOf(listing.paths[6]), *listing.contents[6] + " changed");
}

TEST(FileReadAheadTest, CallsInListOrderGetTheContentWhileTheThreadsRead) {
  TempDir dir;
  const Listing listing = MakeListing(dir, 2000);
  const FileReadAhead read_ahead(listing.paths, FileReadAhead::ThreadsFor(listing.paths.size()));
  for (std::size_t i = 0; i < listing.paths.size(); ++i) {
    SCOPED_TRACE(listing.paths[i]);
    EXPECT_EQ(BytesOf(listing.paths[i]), listing.contents[i]);
  }
}

TEST(FileReadAheadTest, ASettledStampThatStillHoldsGivesNoBytes) {
  TempDir dir;
  const std::string path = dir / "p.dpk";
  WriteFile(path, "package p;");
  std::filesystem::last_write_time(ToFsPath(path),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const std::optional<StampedFile> first = ReadFileUnlessStamped(path, nullptr);
  ASSERT_TRUE(first && first->stamp.settled);
  FileReadAhead read_ahead({path}, 1);
  read_ahead.WaitForAll();
  const std::optional<StampedFile> second = ReadFileUnlessStamped(path, &first->stamp);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->bytes);
}

}  // namespace
}  // namespace quaystone
