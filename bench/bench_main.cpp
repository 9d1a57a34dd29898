// quaystone-bench: times what Quaystone adds to the work it hands to the
// IDEs' tools. The machines it runs on are shared and noisy, so each figure
// compares two things measured in the same run and reports their ratio.
//
//   quaystone-bench [--work-dir DIR] [--keep]
//
// It builds its sandboxes in DIR (empty or missing), else in a fresh
// temporary folder, and removes them at the end unless --keep is given.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "install_benchmark.h"
#include "load_benchmark.h"
#include "work_folder.h"

namespace quaystone::bench {
namespace {

constexpr int kLoadRounds = 20;

struct BenchOptions {
  std::string work_dir;
  bool keep = false;
};

BenchOptions ParseOptions(const std::vector<std::string>& arguments) {
  BenchOptions options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (arguments[index] == "--keep") {
      options.keep = true;
    } else if (arguments[index] == "--work-dir" && index + 1 < arguments.size()) {
      options.work_dir = arguments[++index];
    } else {
      throw Error("Unknown argument '" + arguments[index] +
                  "'; usage: quaystone-bench [--work-dir DIR] [--keep]");
    }
  }
  return options;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Ratio(double numerator, double denominator) {
  return denominator > 0 ? Fixed(numerator / denominator, 2) : "n/a";
}

void PrintLoad(const LoadFigures& load) {
  std::cout << "load: SetInstallFileDir for " << load.ide_count << " IDEs, " << load.rounds
            << " rounds: " << Fixed(load.load_seconds, 3) << " s\n"
            << "load: reading the " << load.package_files << " package sources they name ("
            << load.package_bytes << " bytes), " << load.rounds << " rounds: " << Fixed(load.raw_seconds, 3)
            << " s\n"
            << "load overhead ratio: " << Ratio(load.load_seconds, load.raw_seconds) << "\n";
}

void PrintInstall(const InstallFigures& install) {
  std::cout << "install: " << install.ide_name << ", Win32 and Win64, " << install.compiles
            << " compiler runs, " << install.errors << " errors: " << Fixed(install.install_seconds, 3)
            << " s\n";
  for (const auto& [phase, seconds] : install.phases) {
    std::cout << "  " << phase << ": " << Fixed(seconds, 3) << " s\n";
  }
  std::cout << "install: " << install.compiles
            << " bare compiler launches: " << Fixed(install.bare_seconds, 3) << " s\n"
            << "install overhead ratio: " << Ratio(install.install_seconds, install.bare_seconds) << "\n";
}

int Run(const std::vector<std::string>& arguments) {
  const BenchOptions options = ParseOptions(arguments);
  const WorkFolder work(options.work_dir, options.keep);
  if (options.keep) std::cout << "work folder: " << work.Path() << "\n";
  PrintLoad(RunLoadBenchmark(work, kLoadRounds));
  PrintInstall(RunInstallBenchmark(work));
  return 0;
}

}  // namespace
}  // namespace quaystone::bench

int main(int argc, char** argv) {
  try {
    return quaystone::bench::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "quaystone-bench: " << error.what() << "\n";
    return 1;
  }
}
