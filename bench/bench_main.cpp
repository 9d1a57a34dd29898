// quaystone-bench: times what Quaystone adds to the work it hands to the
// IDEs' tools. The machines it runs on are shared and noisy, so each figure
// compares two things measured in the same run and reports their ratio.
//
//   quaystone-bench [--work-dir DIR] [--keep] [--only load|install|parallel]...
//
// It builds its sandboxes in DIR (empty or missing), else in a fresh
// temporary folder, and removes them at the end unless --keep is given.
// --only runs the parts named (for a profiler); without it, all three.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "catalogue_benchmark.h"
#include "install_benchmark.h"
#include "load_benchmark.h"
#include "parallel_benchmark.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/program_arguments.h"
#include "registry_benchmark.h"
#include "work_folder.h"

namespace quaystone::bench {
namespace {

// Must stay above zero: RunLoadBenchmark adds up the time of all rounds but divides the bytes it
// read by this number.
constexpr int kLoadRounds = 20;
// At least one, since PrintParallel picks the middle round without testing for an empty list. With
// 3 rounds the middle one has a round on either side of it.
constexpr int kParallelRounds = 3;
constexpr int kInstallRounds = 3;
// PrintCatalogue prints its growth line only for exactly two sizes, the smaller first. 20000 over
// 10000 makes the component ratio 2.00, the figure that its remark about linear growth refers to.
const std::vector<std::size_t> kCatalogueSizes = {10000, 20000};
// 50 times 2 to the 20th, that is 52428800 bytes.
constexpr std::size_t kLargeRegistryBytes = 50u << 20;

constexpr const char* kUsage =
    "usage: quaystone-bench [--work-dir DIR] [--keep] [--only load|install|catalogue|registry|parallel]...";
// The words that --only accepts. Run asks for its parts by these same strings, so a new part needs
// an entry here, a branch in Run and a place in kUsage.
constexpr const char* kParts[] = {"load", "install", "catalogue", "registry", "parallel"};

struct BenchOptions {
  std::string work_dir;
  bool keep = false;
  std::vector<std::string> only;  // empty: every part
  // Set: measure this one catalogue size alone and print its figures as one
  // line (the catalogue part runs itself so, once per size).
  std::size_t catalogue_size = 0;

  // Only membership counts: naming a part twice runs it once, and the parts run in the order that
  // Run has them, not in the order given.
  bool Runs(const std::string& part) const {
    return only.empty() || std::find(only.begin(), only.end(), part) != only.end();
  }
};

// Zero is refused along with negative numbers and text that is no integer, because a
// catalogue_size of 0 means that the option was not given.
std::size_t CatalogueSizeArgument(const std::string& text) {
  const std::optional<std::int64_t> value = ParseInteger(text);
  if (!value || *value <= 0) throw Error("--catalogue-size takes a number of components, not '" + text + "'");
  return static_cast<std::size_t>(*value);
}

// An option that takes a value matches only when another argument follows it, so a trailing
// --work-dir ends in the unknown argument error. Given twice, --work-dir and --catalogue-size keep
// the last value, while --only adds to its list.
BenchOptions ParseOptions(const std::vector<std::string>& arguments) {
  BenchOptions options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    if (arguments[index] == "--keep") {
      options.keep = true;
    } else if (arguments[index] == "--work-dir" && index + 1 < arguments.size()) {
      options.work_dir = arguments[++index];
    } else if (arguments[index] == "--catalogue-size" && index + 1 < arguments.size()) {
      options.catalogue_size = CatalogueSizeArgument(arguments[++index]);
    } else if (arguments[index] == "--only" && index + 1 < arguments.size()) {
      const std::string& part = arguments[++index];
      // Tested here because Runs would merely answer false for a misspelt part, and the program
      // would end without a figure or an error.
      if (std::find(std::begin(kParts), std::end(kParts), part) == std::end(kParts))
        throw Error("Unknown part '" + part + "' after --only; " + kUsage);
      options.only.push_back(part);
    } else {
      throw Error("Unknown argument '" + arguments[index] + "'; " + kUsage);
    }
  }
  return options;
}

// Formats with a fixed number of decimals, so 1.5 with 3 decimals gives 1.500. snprintf cuts the
// text at 63 characters rather than write past the buffer.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Gives two decimals, so 3.0 over 2.0 is 1.50. A side that took no measurable time gives n/a
// instead of a division by zero.
std::string Ratio(double numerator, double denominator) {
  return denominator > 0 ? Fixed(numerator / denominator, 2) : "n/a";
}

// Both times are sums over the same rounds, so their ratio needs no division by the number of
// rounds. The byte count is that of one round.
void PrintLoad(const LoadFigures& load) {
  std::cout << "load: SetInstallFileDir for " << load.ide_count << " IDEs, " << load.rounds
            << " rounds: " << Fixed(load.load_seconds, 3) << " s\n"
            << "load: reading the " << load.package_files << " package sources they name ("
            << load.package_bytes << " bytes), " << load.rounds << " rounds: " << Fixed(load.raw_seconds, 3)
            << " s\n"
            << "load overhead ratio: " << Ratio(load.load_seconds, load.raw_seconds) << "\n";
}

// The middle one of the rounds' ratios: a round that the machine's other work
// slowed on one side only does not decide.
double MedianRatio(const std::vector<InstallRound>& rounds) {
  std::vector<double> ratios;
  for (const InstallRound& round : rounds) {
    // A round without launch time has no ratio and is left out, so the median may rest on fewer
    // rounds than were run.
    if (round.launch_seconds > 0) ratios.push_back(round.install_seconds / round.launch_seconds);
  }
  // 0 stands for no ratio at all; PrintInstall shows it as n/a.
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  // Ratios of 1.40, 1.10 and 1.20 sort to 1.10, 1.20, 1.40, and index 3 / 2 = 1 picks 1.20. An
  // even number of ratios gives the upper of the two middle ones.
  return ratios[ratios.size() / 2];
}

// Prints each round as it goes through them and adds up their phases and registry use on the way,
// so the tables after the loop are totals over the rounds, not averages.
void PrintInstall(const InstallFigures& install) {
  std::vector<PhaseTime> phases;
  RegistryUse registry;
  for (std::size_t index = 0; index < install.rounds.size(); ++index) {
    const InstallRound& round = install.rounds[index];
    std::cout << "install round " << index + 1 << ": " << install.ide_name << ", Win32 and Win64, "
              << round.compiles << " compiler runs, " << round.errors
              << " errors: " << Fixed(round.install_seconds, 3) << " s (tool's own processor time "
              << Fixed(round.install_cpu_seconds, 3) << " s), of which compiler launches "
              << Fixed(round.launch_seconds, 3) << " s (" << Fixed(round.launch_cpu_seconds, 3)
              << " s); ratio " << Ratio(round.install_seconds, round.launch_seconds) << "\n";
    for (const PhaseTime& phase : round.phases) AddPhaseTime(phases, phase);
    registry.reads += round.registry.reads;
    registry.read_seconds += round.registry.read_seconds;
    registry.changes += round.registry.changes;
    registry.change_seconds += round.registry.change_seconds;
    registry.batch_ends += round.registry.batch_ends;
    registry.batch_end_seconds += round.registry.batch_end_seconds;
  }
  std::cout << "install time by phase, all rounds (wall clock, tool's own processor time):\n";
  for (const PhaseTime& phase : phases) {
    std::cout << "  " << phase.name << ": " << Fixed(phase.seconds, 3) << " s, "
              << Fixed(phase.cpu_seconds, 3) << " s\n";
  }
  // These seconds already lie within the phases printed above; adding them to those would count
  // them twice.
  std::cout << "  of these, registry reads: " << registry.reads << " calls, "
            << Fixed(registry.read_seconds, 3)
            << " s; registry changes (held in memory per IDE): " << registry.changes << " calls, "
            << Fixed(registry.change_seconds, 3)
            << " s; batch writes asked for (at the end of an IDE, before deleting files it named; most find "
               "nothing to write): "
            << registry.batch_ends << ", " << Fixed(registry.batch_end_seconds, 3) << " s\n";
  // Taken from the rounds' own ratios and not from the totals above, which one slow round could
  // pull up.
  const double ratio = MedianRatio(install.rounds);
  std::cout << "install overhead ratio: " << (ratio > 0 ? Fixed(ratio, 2) : "n/a") << "\n";
}

// Each round's figure, then where the time of the median round went.
void PrintParallel(std::vector<ParallelFigures> rounds) {
  for (std::size_t round = 0; round < rounds.size(); ++round) {
    std::cout << "parallel round " << round + 1 << ": install " << Fixed(rounds[round].install_seconds, 3)
              << " s, " << Ratio(rounds[round].install_seconds, rounds[round].bound_seconds)
              << " of the lower bound\n";
  }
  // Sorted only after the lines above, which thereby keep the order in which the rounds ran. The
  // vector is taken by value, so the caller's order is not touched.
  std::sort(rounds.begin(), rounds.end(), [](const ParallelFigures& one, const ParallelFigures& other) {
    return one.install_seconds < other.install_seconds;
  });
  // Install times of 2.1, 1.9 and 2.6 s sort to 1.9, 2.1, 2.6, and index 1 gives the round of 2.1
  // s. All the lines below describe this one round.
  const ParallelFigures& parallel = rounds[rounds.size() / 2];
  std::cout << "parallel, the median round: " << parallel.compiles << " compiles of "
            << Fixed(parallel.compile_seconds, 3) << " s on " << parallel.workers
            << " workers, longest chain " << parallel.chain << ": install "
            << Fixed(parallel.install_seconds, 3) << " s, lower bound " << Fixed(parallel.bound_seconds, 3)
            << " s\n";
  const TimelineFigures& line = parallel.timeline;
  // The compile span leaves out the setup before the first compile and the work after the last.
  // Multiplied by the workers it is the time they could have compiled: a span of 10 s with 4
  // workers offers 40 s, and 30 busy seconds print as 0.75.
  const double span = line.last_end - line.first_start;
  std::cout << "parallel time line: uninstall and setup " << Fixed(line.setup_end, 3)
            << " s, first compile started at " << Fixed(line.first_start, 3) << " s, last compile ended at "
            << Fixed(line.last_end, 3) << " s, end of the install " << Fixed(parallel.install_seconds, 3)
            << " s; at most " << line.most_running << " compiles at once, workers busy "
            << Ratio(line.busy_seconds, span * parallel.workers) << " of the compile span ("
            << Fixed(line.busy_seconds, 3) << " s of " << Fixed(span * parallel.workers, 3)
            << " s), a compile taking " << Fixed(line.busy_seconds / std::max(1, parallel.compiles), 3)
            << " s from its start to its end on average\n";
  // What the graph and the compiler's own time leave: no schedule does better.
  const double measured = line.busy_seconds / std::max(1, parallel.compiles);
  // shape_compiles and equal_compiles count in compile lengths, so multiplying by the seconds of
  // one compile gives a time: 12 lengths at 0.5 s are 6 s. The same count is priced twice, at
  // compile_seconds and at the measured mean.
  std::cout << "parallel graph: " << parallel.compiles_up_to_shape_level << " compiles in the first "
            << parallel.shape_level << " levels; no schedule takes less than "
            << Fixed(parallel.shape_compiles * parallel.compile_seconds, 3) << " s at "
            << Fixed(parallel.compile_seconds, 3) << " s a compile ("
            << Ratio(parallel.shape_compiles * parallel.compile_seconds, parallel.bound_seconds)
            << " of the lower bound; " << parallel.equal_compiles << " compiles' time, "
            << Fixed(parallel.equal_compiles * parallel.compile_seconds, 3) << " s ("
            << Ratio(parallel.equal_compiles * parallel.compile_seconds, parallel.bound_seconds)
            << ") when all take the same time), nor less than "
            << Fixed(parallel.shape_compiles * measured, 3) << " s at the measured " << Fixed(measured, 4)
            << " s (" << Ratio(parallel.shape_compiles * measured, parallel.bound_seconds)
            << "); the install took " << Ratio(parallel.install_seconds, parallel.shape_compiles * measured)
            << " of that\n"
            << "parallel efficiency: " << Ratio(parallel.install_seconds, parallel.bound_seconds) << "\n";
}

void PrintCatalogue(const std::vector<CatalogueSize>& sizes) {
  for (const CatalogueSize& size : sizes) {
    std::cout << "catalogue of " << size.components << " components (" << size.package_files
              << " package sources, one IDE): reading the profile " << Fixed(size.profile_seconds, 3)
              << " s; the installer and its component list " << Fixed(size.list_seconds, 3)
              << " s; reading the package sources' bytes alone " << Fixed(size.raw_seconds, 3) << " s\n";
  }
  // Growth compares the second size with the first. If 10000 components take 1.5 s and 20000 take
  // 3.3 s, it prints 2.00 times the components and 2.20 times the time. Any other number of sizes
  // prints no growth.
  if (sizes.size() == 2 && sizes[0].list_seconds > 0) {
    std::cout << "catalogue growth for "
              << Ratio(static_cast<double>(sizes[1].components), static_cast<double>(sizes[0].components))
              << " times the components: " << Ratio(sizes[1].list_seconds, sizes[0].list_seconds)
              << " times the time (2.00 is linear)\n";
  }
}

// Both registry sizes go through this one layout, so their lines can be compared figure by figure.
void PrintRegistryRound(const char* label, const RegistrySizeRound& round) {
  std::cout << "registry " << label << ", " << round.file_bytes << " bytes: first read "
            << Fixed(round.first_read_seconds, 3) << " s, one change written "
            << Fixed(round.single_write_seconds, 3) << " s; install (one IDE, Win32 and Win64) "
            << Fixed(round.install_seconds, 3) << " s with " << round.registry.file_writes
            << " writes of the file, " << round.registry.batch_ends << " batch ends taking "
            << Fixed(round.registry.batch_end_seconds, 3) << " s, " << round.registry.changes
            << " changes taking " << Fixed(round.registry.change_seconds, 3) << " s, " << round.registry.reads
            << " reads taking " << Fixed(round.registry.read_seconds, 3) << " s\n";
}

// The closing ratio sets the grown registry over the one as made: installs of 6 s and 5 s print
// 1.20, and a figure near 1.00 means that the registry's size hardly matters to an install.
void PrintRegistrySize(const RegistrySizeFigures& figures) {
  PrintRegistryRound("as the sandbox makes it", figures.small);
  PrintRegistryRound("grown with filler keys", figures.large);
  std::cout << "registry size install ratio (grown over as made): "
            << Ratio(figures.large.install_seconds, figures.small.install_seconds) << "\n";
}

// The options are parsed before the work folder is set up, so a wrong argument ends the run
// without touching the disk. The folder object is declared ahead of the measurements and outlives
// them all.
int Run(const std::string& program, const std::vector<std::string>& arguments) {
  const BenchOptions options = ParseOptions(arguments);
  const WorkFolder work(options.work_dir, options.keep);
  // The mode for a process started by RunCatalogueBenchmark, which parses the last line of
  // standard output. It returns before any other part can print, and does not announce the work
  // folder even with --keep.
  if (options.catalogue_size > 0) {
    std::cout << CatalogueSizeLine(MeasureCatalogueSize(work, options.catalogue_size)) << "\n";
    return 0;
  }
  if (options.keep) std::cout << "work folder: " << work.Path() << "\n";
  if (options.Runs("load")) PrintLoad(RunLoadBenchmark(work, kLoadRounds));
  if (options.Runs("install")) PrintInstall(RunInstallBenchmark(work, kInstallRounds));
  if (options.Runs("catalogue")) PrintCatalogue(RunCatalogueBenchmark(work, program, kCatalogueSizes));
  if (options.Runs("registry")) PrintRegistrySize(RunRegistrySizeBenchmark(work, kLargeRegistryBytes));
  // Last, so that its figure is the last line.
  if (options.Runs("parallel")) {
    // The rounds are gathered first and printed together, because PrintParallel needs them all to
    // find the median.
    std::vector<ParallelFigures> rounds;
    for (int round = 1; round <= kParallelRounds; ++round)
      rounds.push_back(RunParallelBenchmark(work, round));
    PrintParallel(std::move(rounds));
  }
  return 0;
}

}  // namespace
}  // namespace quaystone::bench

int main(int argc, char** argv) {
  // Catching here makes sure that the stack is unwound, so the destructors of Run's locals run;
  // for an uncaught exception the language does not promise that. The message goes to standard
  // error, apart from the figures, and the exit code 1 tells a calling process that there are
  // none.
  try {
    const std::vector<std::string> arguments = quaystone::ProgramArguments(argc, argv);
    // This program again, for the parts that measure in a process of their own.
    const std::string program = quaystone::IncludeTrailingPathDelimiter(
                                    quaystone::GetKnownFolder(quaystone::KnownFolder::Executable)) +
                                quaystone::ExtractFileName(arguments.front());
    // The first argument is the program's own name, used above and not an option.
    return quaystone::bench::Run(program, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  } catch (const std::exception& error) {
    std::cerr << "quaystone-bench: " << error.what() << "\n";
    return 1;
  }
}
