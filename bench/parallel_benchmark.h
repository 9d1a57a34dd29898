#pragma once

#include "compile_timeline.h"
#include "work_folder.h"

namespace quaystone::bench {

struct ParallelFigures {
  int workers = 0;
  int compiles = 0;
  int chain = 0;               // compiles in the longest chain of requirements
  double compile_seconds = 0;  // the fixed time of one compile
  double install_seconds = 0;
  // The shortest time any schedule could take: the longer of the chain and
  // all compiles spread over the workers.
  double bound_seconds = 0;
  // The same with the graph's levels: a compile waits for the whole chain
  // below it, so the compiles above level k start at k compiles' time at the
  // earliest. The longest of k compiles' time plus the compiles above level k
  // spread over the workers, in compiles' time (the lower bound is k = 0).
  double shape_compiles = 0;
  int shape_level = 0;                 // the k that gives it
  int compiles_up_to_shape_level = 0;  // the compiles at or below that level
  // The same for compiles all of one length, which start and end together:
  // the compiles above level k take whole rounds of the workers.
  int equal_compiles = 0;
  TimelineFigures timeline;
};

// A full install of the built-in catalogue into a sandbox RAD Studio 10.2,
// Win32 and Win64, with one job per logical processor, the compiler
// simulator doing no work but taking a fixed time per compile; round names
// its sandbox.
ParallelFigures RunParallelBenchmark(const WorkFolder& work, int round);

}  // namespace quaystone::bench
