/*
 * Checks how source files are copied into a shared folder when two components bring a file of the
 * same name. The first tests call SourceCopies directly, one copy at a time; the later ones run it
 * through a SourceCopier, which works on its own thread and holds at a copy that would replace a
 * file. WatchedCopier lets a test wait for that thread's progress. The last test covers BuildOrder
 * alone.
 */
#include "engine/source_copies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/error.h"
#include "engine/build_order.h"
#include "engine/source_copier.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone::testing {
namespace {

// Two components' Sources folders below a temporary folder, and the shared
// folder that receives their files.
class SourceCopiesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& relative) const { return dir_ / relative; }

  TempDir dir_;
};

TEST_F(SourceCopiesTest, ACopyThatWouldReplaceAnEarlierCopysFileWaitsToBeAllowed) {
  struct Case {
    const char* second_name;
    const char* second_target;
    CopyOutcome outcome;
  };
  for (const Case& c : std::vector<Case>{
           {"b.pas", "shared", CopyOutcome::Copied},
           {"a.pas", "shared", CopyOutcome::WouldReplace},
           {"A.PAS", "shared", CopyOutcome::WouldReplace},  // one file on Windows
           {"a.pas", "library", CopyOutcome::Copied},       // another folder
       }) {
    SCOPED_TRACE(std::string(c.second_name) + " into " + c.second_target);
    // A folder of its own for each case, so that no file from an earlier case can cause or hide a
    // replacement.
    const TempDir dir;
    WriteFile(dir / "first/a.pas", "first");
    WriteFile(dir / "second" + "/" + c.second_name, "second");
    SourceCopies copies(
        {{{dir / "first/*.*", dir / "shared"}}, {{dir / "second/*.*", dir / c.second_target}}});
    ASSERT_EQ(copies.Make(0, false), CopyOutcome::Copied);
    EXPECT_EQ(copies.Make(1, false), c.outcome);
    const std::string second_copy = dir / (std::string(c.second_target) + "/" + c.second_name);
    // The content is compared as well, because in the a.pas case the path exists already with the
    // first component's text.
    const bool second_arrived = FileExists(second_copy) && ReadFile(second_copy) == "second";
    EXPECT_EQ(second_arrived, c.outcome == CopyOutcome::Copied);
    EXPECT_EQ(ReadFile(dir / "shared/a.pas"), "first");  // never replaced without leave
    EXPECT_EQ(copies.Make(1, true), CopyOutcome::Copied);
    EXPECT_EQ(ReadFile(second_copy), "second");
  }
}

TEST_F(SourceCopiesTest, ACopyThatRaisesKeepsTheErrorForTheRun) {
  WriteFile(Path("first/a.pas"), "first");
  SourceCopies copies({{{Path("first/*.*"), ""}}});
  EXPECT_EQ(copies.Make(0, false), CopyOutcome::Failed);
  // Must stop the test when it is null: std::rethrow_exception on a null pointer is undefined
  // behaviour.
  ASSERT_TRUE(copies.Failure());
  try {
    std::rethrow_exception(copies.Failure());
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Unable to create directory");
  }
}

// A copier over three copies, the second replacing the first's a.pas, that
// can be waited upon.
class WatchedCopier {
 public:
  explicit WatchedCopier(const TempDir& dir)
      : copies_(Copies(dir)), copier_(copies_, [this] {
          // The lock closes the gap between a waiter's check of the progress and its going to
          // sleep; a notification sent in that gap would be lost, and the wait could run to its
          // time limit.
          const std::lock_guard lock(mutex_);
          changed_.notify_all();
        }) {}
  SourceCopier* operator->() { return &copier_; }
  // Waits, bounded, for the progress to satisfy done.
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so progress made before the call counts too. After
    // 30 seconds the result is whatever done says then, and a stuck copier fails the test instead
    // of hanging it.
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return done(copier_.Now()); });
  }
  bool WaitUntilHeld() {
    return WaitFor([](const SourceCopier::Progress& now) { return now.held; });
  }

 private:
  // Runs while copies_ is being initialised, so the files are on disk before the copier's thread
  // starts. It is static because no other member exists yet.
  static SourceCopies Copies(const TempDir& dir) {
    WriteFile(dir / "first/a.pas", "first");
    WriteFile(dir / "second/a.pas", "second");
    WriteFile(dir / "third/c.pas", "third");
    std::vector<std::vector<FileCopy>> copies;
    for (const char* component : {"first", "second", "third"})
      copies.push_back({{dir / (std::string(component) + "/*.*"), dir / "shared"}});
    return SourceCopies(std::move(copies));
  }

  // Members are destroyed in reverse order, so copier_ goes first, while the mutex and condition
  // variable that its callback uses still exist.
  SourceCopies copies_;
  std::mutex mutex_;
  std::condition_variable changed_;
  SourceCopier copier_;  // last: its thread starts at once
};

TEST_F(SourceCopiesTest, TheCopierHoldsAtAReplacingCopyUntilReleasedAndThenMakesTheRest) {
  WatchedCopier copier(dir_);
  ASSERT_TRUE(copier.WaitUntilHeld());
  // Only the first copy is made. The third would replace nothing, but it waits behind the held
  // second one.
  EXPECT_EQ(copier->Now().made, 1u);
  EXPECT_EQ(ReadFile(Path("shared/a.pas")), "first");
  EXPECT_FALSE(FileExists(Path("shared/c.pas")));
  copier->Release();
  ASSERT_TRUE(copier.WaitFor([](const SourceCopier::Progress& now) { return now.made == 3; }));
  EXPECT_FALSE(copier->Now().held);
  EXPECT_EQ(ReadFile(Path("shared/a.pas")), "second");
  EXPECT_EQ(ReadFile(Path("shared/c.pas")), "third");
}

TEST_F(SourceCopiesTest, ACancelledCopierBeginsNoFurtherCopy) {
  {
    WatchedCopier copier(dir_);
    ASSERT_TRUE(copier.WaitUntilHeld());
    // Cancel has to come before Release; the other way round, the copier could begin the second
    // copy before it is cancelled.
    copier->Cancel();
    copier->Release();
  }
  EXPECT_EQ(ReadFile(Path("shared/a.pas")), "first");
  EXPECT_FALSE(FileExists(Path("shared/c.pas")));
}

TEST(BuildOrderTest, AReadyJobThatMayNotStartStaysReadyForLater) {
  BuildOrder order({{}, {}, {}}, {false, false, false});
  // Job 0 is refused, so job 1 is taken. The next call refuses all and uses up none: 0 and 2 still
  // follow, lowest first, and then nothing is left.
  EXPECT_EQ(order.TakeReady([](std::size_t job) { return job != 0; }), 1u);
  EXPECT_EQ(order.TakeReady([](std::size_t) { return false; }), std::nullopt);
  EXPECT_EQ(order.TakeReady(), 0u);
  EXPECT_EQ(order.TakeReady(), 2u);
  EXPECT_EQ(order.TakeReady(), std::nullopt);
}

}  // namespace
}  // namespace quaystone::testing
