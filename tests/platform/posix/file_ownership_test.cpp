/*
 * Checks that writers which replace a file keep the ownership of the old one. Each Rewrite case
 * wraps one such writer, and the shared test hands it to ExpectRewriteKeepsOwnership together with
 * a fresh file. A further writer is covered by adding a case to the list.
 */
#include "support/file_ownership.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/file_io.h"
#include "platform/registry_file.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

struct Rewrite {
  const char* name;
  std::function<void(const std::string& file)> run;
};

void PrintTo(const Rewrite& rewrite, std::ostream* out) { *out << rewrite.name; }

class RewriteKeepsOwnership : public ::testing::TestWithParam<Rewrite> {};

TEST_P(RewriteKeepsOwnership, OfTheFileItReplaces) {
  TempDir dir;
  const std::string file = dir / "registry.reg";
  // The content must be a valid registry file because the RegistryFileChange case parses it;
  // AtomicWrite replaces it whatever it holds.
  WriteFile(file,
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\"a\"=\"1\"\r\n");
  testing::ExpectRewriteKeepsOwnership(file, [&] { GetParam().run(file); });
}

INSTANTIATE_TEST_SUITE_P(
    Writers, RewriteKeepsOwnership,
    ::testing::Values(Rewrite{"AtomicWrite",
                              [](const std::string& file) { WriteFileAtomically(file, "new"); }},
                      Rewrite{"RegistryFileChange",
                              [](const std::string& file) {
                                // Changes "a" from "1" to "2", so the content really differs and
                                // the file has to be rewritten. No batch is open, so the change is
                                // not left waiting for a commit.
                                OpenRegistryFile(file)->WriteValue(RegistryHive::CurrentUser, "Software", "a",
                                                                   {RegistryValueType::String, "2", 0});
                              }}),
    [](const ::testing::TestParamInfo<Rewrite>& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quaystone
