/*
 * Exercises reading whole files and replacing them through a temporary file beside the target.
 * Failures are forced at chosen steps with FailNextAtomicWriteAt, after which the folder's
 * contents show whether the old file is whole and the temporary gone. The last test covers
 * temporaries left by other processes, where the process id in the file name decides what a write
 * may remove.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/atomic_write_temporaries.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/processes.h"
#include "support/ended_process.h"
#include "support/helper_program.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Directory iteration has no fixed order, so comparing the result directly suits only folders
// expected to hold at most one entry, as here.
std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(FromFsPath(entry.path().filename()));
  return names;
}

// Expects the call to raise an Error whose message names the file.
template <typename Call>
void ExpectErrorNaming(const std::string& file, Call call) {
  // Only Error is caught; an exception of another type escapes and fails the test by itself.
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
  }
}

TEST(FileIo, ReadFileBytesGivesTheExactBytesAndNamesAMissingFile) {
  TempDir dir;
  // The explicit length of 8 keeps the bytes after the embedded NUL. The literal is split because
  // "\xFEa" would be read as one longer hex escape.
  const std::string bytes(
      "\xFF\xFE"
      "a\0b\r\n\n",
      8);
  WriteFile(dir / "data.bin", bytes);
  WriteFile(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "data.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(dir / "empty"), "");

  ExpectErrorNaming(dir / "missing.reg", [&] { ReadFileBytes(dir / "missing.reg"); });
}

TEST(FileIo, AtomicWriteCreatesAndReplacesKeepingPermissions) {
  TempDir dir;
  const std::string target = dir / "registry.reg";
  WriteFileAtomically(target, "first");
  EXPECT_EQ(ReadFile(target), "first");

  namespace fs = std::filesystem;
  // As far as the system holds these (Windows keeps only whether it is writable).
  fs::permissions(ToFsPath(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Read back instead of assumed, because the system may not hold all the bits just requested.
  const fs::perms before = fs::status(ToFsPath(target)).permissions();
  // Seven bytes, six letters and a NUL: content must not be cut at the NUL.
  WriteFileAtomically(target, std::string("second\0", 7));
  EXPECT_EQ(ReadFile(target), std::string("second\0", 7));
  EXPECT_EQ(fs::status(ToFsPath(target)).permissions(), before);
  EXPECT_EQ(FileNamesIn(dir.path()), std::vector<std::string>{"registry.reg"});
}

TEST(FileIo, AFailedStepLeavesTheOldFileWholeAndNoTemporaryFile) {
  const AtomicWriteStep steps[] = {AtomicWriteStep::CreateTemporary, AtomicWriteStep::WriteContent,
                                   AtomicWriteStep::FlushContent, AtomicWriteStep::ReplaceTarget};
  for (const AtomicWriteStep step : steps) {
    // A fresh folder for each of the eight combinations, so that anything found in it comes from
    // this one write.
    for (const bool target_exists : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "step " << static_cast<int>(step) << ", target exists " << target_exists);
      TempDir dir;
      const std::string target = dir / "registry.reg";
      if (target_exists) WriteFile(target, "old content");

      FailNextAtomicWriteAt(step);
      ExpectErrorNaming(target, [&] { WriteFileAtomically(target, "new content"); });
      if (target_exists) {
        EXPECT_EQ(ReadFile(target), "old content");
        EXPECT_EQ(FileNamesIn(dir.path()), std::vector<std::string>{"registry.reg"});
      } else {
        // With no old file to preserve, a failed write must leave neither a partial target nor a
        // temporary.
        EXPECT_TRUE(FileNamesIn(dir.path()).empty());
      }

      // The failure fires once only.
      WriteFileAtomically(target, "new content");
      EXPECT_EQ(ReadFile(target), "new content");
    }
  }
}

TEST(FileIo, AtomicWriteIntoAMissingFolderNamesTheFileAndCreatesNothing) {
  TempDir dir;
  const std::string target = dir / "absent/registry.reg";
  ExpectErrorNaming(target, [&] { WriteFileAtomically(target, "x"); });
  EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

}  // namespace
}  // namespace quaystone

namespace quaystone {
namespace {

TEST(FileIo, AWriteRemovesTheTemporariesThatEndedProcessesLeftBesideTheTarget) {
  TempDir dir;
  const std::string target = dir / "registry.reg";
  WriteFile(target, "old");
  // The id belongs to a process that has already ended, so nobody can still be writing the
  // temporary named after it.
  const std::uint32_t ended = testing::EndedProcessId();
  const std::string ended_temporary = TemporaryNameBeside(target, ended, 7);
  const std::string own_temporary = TemporaryNameBeside(target, CurrentProcessId(), 900);
  EXPECT_EQ(ExtractFileName(ended_temporary), ".registry.reg.tmp-" + std::to_string(ended) + "-7");
  // What is no temporary of this target stays, whoever made it.
  const std::vector<std::string> others = {".registry.reg.tmp-x-1",
                                           ".registry.reg.tmp-" + std::to_string(ended), "registry.reg.bak",
                                           ExtractFileName(TemporaryNameBeside(dir / "other.reg", ended, 1))};
  // The process running this test counts as alive, so its own temporary must stay while the ended
  // one's goes.
  for (const std::string& file : {ended_temporary, own_temporary}) WriteFile(file, "half");
  for (const std::string& name : others) WriteFile(dir / name, "kept");
  // A folder whose name fits the pattern, with an ended id, must stay too: only files are removed.
  std::filesystem::create_directory(ToFsPath(TemporaryNameBeside(target, ended, 8)));

  // A process that still runs may still be writing its temporary.
  ProcessCommand writer;
  // The child reports its process id and then waits for the go file, which keeps it running for as
  // long as the callback needs.
  writer.program = testing::HelperProgram("child_lines");
  const std::string go = dir / "go";
  writer.arguments = {"pid", "wait-for:" + go};
  std::string running_temporary;
  // The order inside matters: the id after '=' names the temporary, the atomic write runs while
  // the child is still waiting, and only then does creating go release it. Released earlier, the
  // child might have ended by the time of the write, and its temporary could rightly be removed.
  const ProcessResult result = RunProcess(writer, [&](const std::string& line, ProcessStream) {
    running_temporary = TemporaryNameBeside(
        target, static_cast<std::uint32_t>(std::stoul(line.substr(line.find('=') + 1))), 1);
    WriteFile(running_temporary, "being written");
    WriteFileAtomically(target, "new");
    WriteFile(go, "");
  });
  ASSERT_TRUE(result.Succeeded()) << result.message;

  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(ended_temporary)));
  // The child has ended by now, but its temporary was judged at the time of the write, and no
  // later write has swept the folder.
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(running_temporary)));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(own_temporary)));
  EXPECT_TRUE(std::filesystem::is_directory(ToFsPath(TemporaryNameBeside(target, ended, 8))));
  for (const std::string& name : others) EXPECT_EQ(ReadFile(dir / name), "kept") << name;
}

}  // namespace
}  // namespace quaystone
