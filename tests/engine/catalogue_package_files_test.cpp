// The files read ahead for a component list are the package sources that
// building the list reads, in its order: a file missed is read without the
// threads, and a file named that the list never reads is opened for nothing.
#include "engine/catalogue_package_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/installer_machine.h"

namespace quaystone {
namespace {

using testing::InstallerMachine;
using testing::OneRadStudio;

TEST(CataloguePackageFilesTest, NamesTheSourcesOfSafeNamesInTheOrderOfTheCatalogue) {
  InstallerMachine machine(OneRadStudio(false));
  machine.WriteProfile(
      "[Core]\r\nRequiredPackages = qsCore, dclqsCore\r\nOptionalPackages = qsExtra\r\n"
      "[..\\Outside]\r\nRequiredPackages = qsOutside\r\n"
      "[Grid]\r\nRequiredPackages = qsGrid, qs*Wild, ..\\qsUp\r\nOptionalPackages = dclqsGrid\r\n"
      "[Empty]\r\n");
  const std::string dir = machine.dir / "vendor";
  const TJclBorRADToolInstallation& ide = *machine.IDE(0);
  const std::vector<std::pair<std::string, std::string>> read = {{"Core", "qsCore"},
                                                                 {"Core", "dclqsCore"},
                                                                 {"Core", "qsExtra"},
                                                                 {"Grid", "qsGrid"},
                                                                 {"Grid", "dclqsGrid"}};
  std::vector<std::string> expected;
  for (const auto& [component, package] : read)
    expected.push_back(TDxProfile::GetPackageFullFileName(dir, component, package, ide));
  const TDxProfile& profile = machine.Installer().Profile();
  EXPECT_EQ(CataloguePackageFiles(profile, dir, ide), expected);
  for (const std::size_t most : {std::size_t{0}, std::size_t{2}, std::size_t{4}}) {
    EXPECT_EQ(
        CataloguePackageFiles(profile, dir, ide, most),
        std::vector<std::string>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(most)))
        << most;
  }
}

}  // namespace
}  // namespace quaystone
