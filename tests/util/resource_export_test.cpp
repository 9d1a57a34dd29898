/*
 * Exports built-in resources to files and compares the bytes with what FindResource gives, then
 * checks the error texts for an unknown resource and for a file that cannot be created.
 */
#include "util/resource_export.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "platform/resources.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Turns the outcome into text, so that a missing error fails the comparison as "no error".
std::string ErrorOf(const std::string& file_name, const std::string& name, const std::string& type) {
  try {
    ExportResourceToFile(file_name, name, type);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(ResourceExportTest, WritesTheBytesUnchangedReplacingTheFile) {
  TempDir dir;
  const std::string target = dir / "Profile.ini";
  // Long old contents, so that a file not cut to its new length would show. The names are then
  // asked for in other capitals.
  WriteFile(target, std::string(100000, 'x'));
  ExportResourceToFile(target, "PROFILE", "Ini");
  EXPECT_EQ(ReadFile(target), std::string(*FindResource("Profile", "ini")));

  ExportResourceToFile(dir / "Readme.txt", "Readme", "TXT");
  EXPECT_EQ(ReadFile(dir / "Readme.txt"), std::string(*FindResource("Readme", "TXT")));
}

TEST(ResourceExportTest, ErrorsNameTheResourceOrTheFile) {
  TempDir dir;
  EXPECT_EQ(ErrorOf(dir / "x.ini", "Profile", "TXT"), "Resource \"Profile\" of type \"TXT\" not found");

  WriteFile(dir / "blocked", "a file where a folder should be");
  const std::string target = dir / "blocked/Profile.ini";
  const std::string message = ErrorOf(target, "Profile", "ini");
  // rfind from position 0 tests only the start of the message; what follows the file name is left
  // open.
  EXPECT_EQ(message.rfind("Cannot create file \"" + target + "\"", 0), 0u) << message;
}

}  // namespace
}  // namespace quaystone
