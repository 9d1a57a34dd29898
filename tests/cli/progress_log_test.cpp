/*
 * Checks what a progress writer sends to its two streams, the output and an optional log file, as
 * steps and state lines alternate. A step puts its title in the output alone, while the separator
 * for a changed target and the state lines go to both. String streams collect the text, which is
 * compared as a whole. In the last test a stream buffer with limited room plays the log file, and
 * the failure is followed through the callback and the writer's flag.
 */
#include "cli/progress_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <vector>

namespace quaystone {
namespace {

const std::string kSeparator(100, '-');

TEST(ProgressLogWriter, SeparatesTheLogWhereTheTargetChangesAndKeepsTitlesOutOfTheLogFile) {
  TDxComponentProfile core;
  core.SetComponentName("ExpressCore Library");
  std::ostringstream out;
  std::ostringstream log_file;
  ProgressLogWriter writer(out, &log_file);
  writer.UpdateProgressState("before any step");
  writer.UpdateProgress("RAD Studio XE", &core, "Copying", "Sources Files");
  writer.UpdateProgressState("Copying Files: C:\\DX\\ExpressCore Library\\Sources\\*.*");
  // The target is still Sources Files, so the title is repeated in the output but no separator is
  // added.
  writer.UpdateProgress("RAD Studio XE", &core, "Copying", "Sources Files");
  writer.UpdateProgress("RAD Studio XE", &core, "Install Package", "Win32 > C:\\DX\\dxCoreRS16.dpk");
  writer.UpdateProgressState("Error.");
  writer.UpdateProgress("RAD Studio XE", nullptr, "", "Installation Files");
  writer.UpdateProgress("RAD Studio XE", nullptr, "Deleting", "");
  writer.UpdateProgressState("Finished!");

  // The empty target after Installation Files counts as a change too, so two separators meet here,
  // without the title that parts them in the output.
  const std::string log = "before any step\n" + kSeparator +
                          "\n"
                          "Copying Files: C:\\DX\\ExpressCore Library\\Sources\\*.*\n" +
                          kSeparator + "\nError.\n" + kSeparator + "\n" + kSeparator + "\nFinished!\n";
  EXPECT_EQ(log_file.str(), log);
  EXPECT_EQ(out.str(),
            "before any step\n" + kSeparator +
                "\n"
                "> RAD Studio XE > ExpressCore Library > Copying > Sources Files\n"
                "Copying Files: C:\\DX\\ExpressCore Library\\Sources\\*.*\n"
                "> RAD Studio XE > ExpressCore Library > Copying > Sources Files\n" +
                kSeparator +
                "\n"
                "> RAD Studio XE > ExpressCore Library > Install Package > Win32 > C:\\DX\\dxCoreRS16.dpk\n"
                "Error.\n" +
                kSeparator +
                "\n"
                "> RAD Studio XE > Installation Files\n" +
                kSeparator +
                "\n"
                "> RAD Studio XE > Deleting\n"
                "Finished!\n");
}

TEST(ProgressLogWriter, AFirstStepWithoutTargetAddsNoSeparator) {
  std::ostringstream out;
  ProgressLogWriter writer(out);
  writer.UpdateProgress("Delphi 7", nullptr, "Deleting", "");
  EXPECT_EQ(out.str(), "> Delphi 7 > Deleting\n");
}

// Takes room characters, then refuses every write, as a file on a full disk.
class FullAfter : public std::streambuf {
 public:
  explicit FullAfter(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  // No put area is set, so characters arrive here one by one and the room can run out inside a
  // line.
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (taken.size() == room_) return traits_type::eof();
    taken += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
};

TEST(ProgressLogWriter, TheFirstLineThatTheLogFileRefusesIsReportedOnceAndTheOutputGoesOn) {
  // The first line takes 11 characters with its line end, which leaves room for just the s of the
  // second.
  FullAfter full(12);
  std::ostream log_file(&full);
  std::ostringstream out;
  std::vector<std::string> failures;
  ProgressLogWriter writer(out, &log_file, [&](const std::string& reason) { failures.push_back(reason); });
  for (const char* line : {"first line", "second line", "third line", "Finished!"}) {
    writer.UpdateProgressState(line);
    // Comparing with a std::string goes by content; two char pointers would be compared by
    // address.
    EXPECT_EQ(writer.LogFailed(), line != std::string("first line")) << line;
  }
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_EQ(full.taken, "first line\ns");  // cut inside the line, as a disk that fills does
  EXPECT_EQ(out.str(), "first line\nsecond line\nthird line\nFinished!\n");
}

}  // namespace
}  // namespace quaystone
