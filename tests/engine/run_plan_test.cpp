#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "support/whole_tree.h"

namespace quaystone::testing {
namespace {

constexpr const char* kCore = "ExpressCore Library";

// A part of the built-in catalogue: required packages, an optional package
// whose dependent component is left out, and design-time packages.
const std::vector<std::string> kSelection = {kCore, "ExpressCommon Library", "ExpressGDI+ Library",
                                             "ExpressLibrary", "ExpressPageControl"};

// "Win32 > <source>" for each compile that a run's log shows, in order.
std::vector<std::string> CompiledInRun(const std::vector<std::string>& lines) {
  const std::string step = " | Install Package | ";
  std::vector<std::string> compiled;
  for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
    const std::size_t at = lines[index].find(step);
    if (at == std::string::npos || !lines[index + 1].starts_with("Compiling package ")) continue;
    compiled.push_back(lines[index].substr(at + step.size()));
  }
  return compiled;
}

std::vector<std::string> CompiledInPlan(const std::vector<IdeRunPlan>& plans, const std::string& root) {
  std::vector<std::string> compiled;
  for (const IdeRunPlan& plan : plans) {
    for (const PlannedCompile& compile : plan.compiles) {
      std::string source = compile.source;
      source.replace(0, root.size(), "<root>");
      compiled.push_back(std::string(DxIDEPlatformNames[compile.platform]) + " > " + source);
    }
  }
  return compiled;
}

class RunPlanTest : public EngineTest {
 protected:
  // RAD Studio 10.2 with Win64 and C++Builder, and Delphi 7, with the selection.
  void SetUpMachine() {
    BuildMachine({{SandboxIde::RadStudio102, true, true, {}}, {SandboxIde::Delphi7, false, false, {}}});
    CreateInstaller();
    Installer().SetJobs(1);
    rs102_ = Ide("RAD Studio 10.2");
    d7_ = Ide("Delphi 7");
    Installer().SetOptions(rs102_, {dxioNativeLookAndFeel, dxioCompileWin64Library, dxioInstallToCppBuilder});
    for (auto* ide : {rs102_, d7_}) SelectOnly(ide, kSelection);
  }

  TJclBorRADToolInstallation* rs102_ = nullptr;
  TJclBorRADToolInstallation* d7_ = nullptr;
};

// The plan's compiles are those of the run, in the run's order, and making
// the plan changes nothing on the machine, before and after an install.
TEST_F(RunPlanTest, ThePlanCompilesWhatTheRunCompilesAndChangesNothing) {
  SetUpMachine();
  for (int round = 0; round < 2; ++round) {
    // Compiles at once come out in the order of the sequential run.
    Installer().SetJobs(round == 0 ? 1 : 4);
    const auto before = WholeTree(Root());
    const std::vector<IdeRunPlan> plans = Installer().PlanInstall({rs102_, d7_});
    const std::vector<IdeRunPlan> uninstall_plans = Installer().PlanUninstall({rs102_, d7_});
    EXPECT_EQ(SnapshotChanges(before, WholeTree(Root())), std::vector<std::string>()) << "round " << round;
    EXPECT_TRUE(Recorder().Lines().empty());

    Installer().Install({rs102_, d7_});
    const std::vector<std::string> compiled = CompiledInRun(Recorder().Lines());
    EXPECT_FALSE(compiled.empty());
    EXPECT_EQ(CompiledInPlan(plans, Root()), compiled) << "round " << round;
    Recorder().Clear();
  }
}

// After an install, the uninstall's plan names what it takes out, and the run
// then takes out just that.
TEST_F(RunPlanTest, TheUninstallPlanNamesWhatTheUninstallRemoves) {
  SetUpMachine();
  Installer().Install({rs102_, d7_});
  const std::vector<IdeRunPlan> plans = Installer().PlanUninstall({rs102_});
  ASSERT_EQ(plans.size(), 1u);
  const IdeRunPlan& plan = plans.front();
  EXPECT_EQ(plan.old_install_dir, Machine().vendor_folder);

  std::vector<std::string> planned_files;
  std::size_t registered = 0;
  for (const PlannedPackageRemoval& removal : plan.removals) {
    planned_files.insert(planned_files.end(), removal.files.begin(), removal.files.end());
    registered += removal.registered ? 1 : 0;
  }
  std::sort(planned_files.begin(), planned_files.end());
  // The library folder of Delphi 7 stays beside it: the sources stay too.
  EXPECT_EQ(plan.deleted_folders, std::vector<std::string>{VendorPath("Library/RAD Studio 10.2")});
  const std::size_t known_before = UserValues(rs102_, "Known Packages").size();
  std::vector<std::string> outputs;
  for (const TJclBDSPlatform platform : {bpWin32, bpWin64}) {
    for (const std::string& folder :
         {rs102_->GetBPLOutputPath(platform), rs102_->GetDCPOutputPath(platform)}) {
      for (const auto& [file, bytes] : FolderSnapshot(folder)) outputs.push_back(file);
    }
  }
  std::sort(outputs.begin(), outputs.end());
  outputs.erase(std::unique(outputs.begin(), outputs.end()), outputs.end());
  const std::vector<std::string> search_before = {
      rs102_->ReadPathList(IdeSetting::LibrarySearchPath, bpWin32),
      rs102_->ReadPathList(IdeSetting::LibrarySearchPath, bpWin64)};

  Installer().Uninstall({rs102_});

  std::vector<std::string> left;
  for (const TJclBDSPlatform platform : {bpWin32, bpWin64}) {
    for (const std::string& folder :
         {rs102_->GetBPLOutputPath(platform), rs102_->GetDCPOutputPath(platform)}) {
      for (const auto& [file, bytes] : FolderSnapshot(folder)) left.push_back(file);
    }
  }
  std::vector<std::string> deleted;
  std::set_difference(outputs.begin(), outputs.end(), left.begin(), left.end(), std::back_inserter(deleted));
  EXPECT_EQ(planned_files, deleted);
  EXPECT_EQ(registered, known_before - UserValues(rs102_, "Known Packages").size());
  EXPECT_GT(registered, 0u);
  EXPECT_FALSE(DirectoryExists(VendorPath("Library/RAD Studio 10.2")));
  EXPECT_TRUE(DirectoryExists(VendorPath("Library/Sources")));
  // Every entry the plan names was there and is gone.
  for (const LibraryPathEntry& entry : plan.removed_paths) {
    EXPECT_EQ(rs102_->ReadPathList(entry.list, entry.platform).find(entry.folder + ";"), std::string::npos)
        << entry.folder;
  }
  EXPECT_NE(search_before[0].find(VendorPath("Library/RAD Studio 10.2")), std::string::npos);
  EXPECT_FALSE(plan.removed_paths.empty());
  EXPECT_EQ(plan.new_install_dir, "");
}

// Delphi 7 keeps its packages and their symbol files in one folder, which
// both masks of a package match: each file is planned once, as it is deleted once.
TEST_F(RunPlanTest, AFileThatBothMasksMatchIsPlannedOnce) {
  SetUpMachine();
  Installer().Install({d7_});
  ASSERT_EQ(d7_->GetBPLOutputPath(bpWin32), d7_->GetDCPOutputPath(bpWin32));
  const std::vector<IdeRunPlan> plans = Installer().PlanUninstall({d7_});
  ASSERT_EQ(plans.size(), 1u);
  std::vector<std::string> planned_files;
  for (const PlannedPackageRemoval& removal : plans.front().removals)
    planned_files.insert(planned_files.end(), removal.files.begin(), removal.files.end());
  std::vector<std::string> outputs;
  for (const auto& [file, bytes] : FolderSnapshot(d7_->GetBPLOutputPath(bpWin32))) outputs.push_back(file);

  Installer().Uninstall({d7_});

  std::vector<std::string> left;
  for (const auto& [file, bytes] : FolderSnapshot(d7_->GetBPLOutputPath(bpWin32))) left.push_back(file);
  std::vector<std::string> deleted;
  std::set_difference(outputs.begin(), outputs.end(), left.begin(), left.end(), std::back_inserter(deleted));
  std::sort(planned_files.begin(), planned_files.end());
  EXPECT_FALSE(deleted.empty());
  EXPECT_EQ(planned_files, deleted);
}

// Two IDEs uninstalled in one run from the same folder: the first keeps the
// sources (the second's library folder is beside them), the second, planned
// as the machine will be by then, takes them.
TEST_F(RunPlanTest, TheSourcesGoWithTheLastLibraryFolderOfTheRun) {
  SetUpMachine();
  Installer().Install({rs102_, d7_});
  const std::vector<IdeRunPlan> plans = Installer().PlanUninstall({rs102_, d7_});
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].deleted_folders, std::vector<std::string>{VendorPath("Library/RAD Studio 10.2")});
  EXPECT_EQ(plans[1].deleted_folders,
            (std::vector<std::string>{VendorPath("Library/Delphi 7"), VendorPath("Library/Sources")}));
  Installer().Uninstall({rs102_, d7_});
  EXPECT_FALSE(DirectoryExists(VendorPath("Library/Sources")));
}

}  // namespace
}  // namespace quaystone::testing
