#include <algorithm>
#include <exception>
#include <optional>

#include "base/error.h"
#include "engine/build_order.h"
#include "engine/compile_workers.h"
#include "engine/dx_installer.h"

namespace quaystone {
namespace {

constexpr std::size_t kNoJob = static_cast<std::size_t>(-1);

// One compile of the run: made ready on the run's thread, run on a worker,
// reported on the run's thread when its turn in the log comes.
struct TCompileJob {
  std::size_t Step = 0;
  TPackageCompile Compile;
  bool Begun = false;  // "Compiling package" belongs to the block
  bool Started = false;
  bool Ended = false;
  std::exception_ptr Failure;  // raised while preparing or running
  std::vector<std::string> Lines;
  TPackageCompileResult Result;
};

std::string CompilingText(const TInstallStep& step) {
  return std::string(DxIDEPlatformNames[step.platform]) + " > " + step.Package->Name();
}

}  // namespace

// Compiles on Workers threads, in the order that what each package requires
// allows; every step's texts come out as one block, in the order of the
// sequential run, and registration and every other settings change happen
// when the block comes out, on this thread. A step's block waits for those
// before it; an error or a stop is acted upon when its block comes out.
void TDxInstaller::InstallPackagesInParallel(TJclBorRADToolInstallation* IDE,
                                             const std::vector<TInstallStep>& Plan, int Workers) {
  std::vector<std::size_t> job_of_step(Plan.size(), kNoJob);
  std::vector<TCompileJob> jobs;
  std::vector<std::vector<std::size_t>> required_jobs_of;
  std::vector<bool> held_back;
  for (std::size_t index = 0; index < Plan.size(); ++index) {
    if (Plan[index].Kind != TInstallStepKind::Candidate) continue;
    job_of_step[index] = jobs.size();
    jobs.push_back({});
    jobs.back().Step = index;
    std::vector<std::size_t> required_jobs;
    for (const std::size_t required : Plan[index].Requires) required_jobs.push_back(job_of_step[required]);
    required_jobs_of.push_back(std::move(required_jobs));
    held_back.push_back(!Plan[index].MissingRequirement.empty());
  }
  TBuildOrder order(std::move(required_jobs_of), std::move(held_back));

  std::vector<bool> copied(Plan.size(), false);
  // The files of every component up to the step, in plan order: a package
  // compiles with the sources that the sequential run has copied by then.
  auto copy_up_to = [&](std::size_t step) {
    for (std::size_t index = 0; index <= step; ++index) {
      if (Plan[index].Kind != TInstallStepKind::Copy || copied[index]) continue;
      CopyComponentFiles(IDE, Plan[index].Component);
      copied[index] = true;
    }
  };

  std::vector<std::size_t> running;
  auto report_compiling = [&] {
    if (!FOnUpdateCompiling) return;
    std::vector<std::string> texts;
    for (const std::size_t job : running) texts.push_back(CompilingText(Plan[jobs[job].Step]));
    FOnUpdateCompiling(texts);
  };

  // Declared after the jobs that its tasks fill in: it goes first, waiting
  // for the compiles that still run.
  TCompileWorkers workers(Workers);
  std::size_t last_step = Plan.size();  // no step after an unexpected error starts
  bool stopping = false;

  auto start_ready = [&] {
    while (!stopping && workers.Running() < Workers) {
      const std::optional<std::size_t> ready = order.TakeReady();
      if (!ready) return;
      TCompileJob& job = jobs[*ready];
      if (job.Step > last_step) continue;
      copy_up_to(job.Step);
      try {
        job.Compile = PrepareCompile(IDE, Plan[job.Step], false, job.Begun);
      } catch (...) {
        job.Failure = std::current_exception();
        job.Ended = true;
        last_step = std::min(last_step, job.Step);
        order.Finished(*ready, false);
        continue;
      }
      job.started = true;
      workers.Start(*ready, [&job] {
        try {
          job.Result = RunPackageCompile(job.Compile, [&job](const std::string& line) { job.Lines.push_back(line); });
        } catch (...) {
          job.Failure = std::current_exception();
        }
      });
      running.push_back(*ready);
      report_compiling();
    }
  };
  auto wait_for_one = [&] {
    const std::size_t ended = workers.WaitForEnd();
    TCompileJob& job = jobs[ended];
    job.Ended = true;
    order.Finished(ended, !job.Failure && job.Result.Compiled);
    running.erase(std::find(running.begin(), running.end(), ended));
    report_compiling();
  };
  auto decided = [&](std::size_t step) {
    const std::size_t job = job_of_step[step];
    return job == kNoJob || jobs[job].Ended || order.HeldBack(job);
  };

  auto emit = [&](std::size_t step_index) {
    const TInstallStep& step = Plan[step_index];
    if (step.Kind == TInstallStepKind::Copy) {
      ReportCopy(IDE, step.Component);
      copy_up_to(step_index);
      return;
    }
    if (!step.text.empty()) UpdateProgressState(step.text);
    if (step.Kind != TInstallStepKind::Candidate) return;
    UpdateInstallProgress(IDE, step);
    const std::size_t job_index = job_of_step[step_index];
    if (order.HeldBack(job_index)) {
      std::string missing = step.MissingRequirement;
      if (missing.empty()) missing = Plan[jobs[*order.HeldBackBy(job_index)].Step].Package->Name();
      UpdateProgressState(MissingRequirementText(missing, step.platform));
      return;
    }
    const TCompileJob& job = jobs[job_index];
    if (job.Begun) IDE->ReportCompileStart(step.Package->FullFileName());
    if (!job.started) std::rethrow_exception(job.Failure);
    IDE->ReportCompileLine(job.Compile.CommandLine);
    for (const std::string& line : job.Lines) IDE->ReportCompileLine(line);
    if (job.Failure) std::rethrow_exception(job.Failure);
    IDE->ReportCompileEnd(job.Result);
    FinishPackage(IDE, step, job.Result.Compiled);
  };

  std::size_t next = 0;
  while (next < Plan.size()) {
    start_ready();
    while (next < Plan.size() && decided(next)) {
      if (Plan[next].Kind != TInstallStepKind::Copy) {
        // The stop check of the step, as the sequential run makes it.
        if (process_messages_) process_messages_();
        if (FState == dxisStopped) {
          stopping = true;
          break;
        }
      }
      emit(next++);
      start_ready();
    }
    if (stopping || next >= Plan.size()) break;
    if (workers.Running() == 0) throw Error("Internal error: the install waits for a compile that never started");
    wait_for_one();
  }
  if (!stopping) return;

  // Stopped: nothing new starts; the compiles that run end, and what has
  // compiled comes out (and is registered) in order.
  while (workers.Running() > 0) wait_for_one();
  for (; next < Plan.size(); ++next) {
    const std::size_t job = job_of_step[next];
    if (job != kNoJob && jobs[job].started) emit(next);
  }
  CheckStopped();
}

}  // namespace quaystone
