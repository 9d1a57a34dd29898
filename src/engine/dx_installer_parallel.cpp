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
struct CompileJob {
  std::size_t step = 0;
  PackageCompile compile;
  bool begun = false;  // "Compiling package" belongs to the block
  bool started = false;
  bool ended = false;
  std::exception_ptr failure;  // raised while preparing or running
  std::vector<std::string> lines;
  PackageCompileResult result;
};

std::string CompilingText(const InstallStep& step) {
  return std::string(DxIDEPlatformNames[step.platform]) + " > " + step.package->Name();
}

}  // namespace

// Compiles on worker_count threads, in the order that what each package requires
// allows; every step's texts come out as one block, in the order of the
// sequential run, and registration and every other settings change happen
// when the block comes out, on this thread. A step's block waits for those
// before it; an error or a stop is acted upon when its block comes out.
void TDxInstaller::InstallPackagesInParallel(TJclBorRADToolInstallation* IDE,
                                             const std::vector<InstallStep>& plan, int worker_count) {
  std::vector<std::size_t> job_of_step(plan.size(), kNoJob);
  std::vector<CompileJob> jobs;
  std::vector<std::vector<std::size_t>> required_jobs_of;
  std::vector<bool> held_back;
  for (std::size_t index = 0; index < plan.size(); ++index) {
    if (plan[index].kind != InstallStepKind::Candidate) continue;
    job_of_step[index] = jobs.size();
    jobs.push_back({});
    jobs.back().step = index;
    std::vector<std::size_t> required_jobs;
    for (const std::size_t required : plan[index].required_steps)
      required_jobs.push_back(job_of_step[required]);
    required_jobs_of.push_back(std::move(required_jobs));
    held_back.push_back(!plan[index].missing_requirement.empty());
  }
  BuildOrder order(std::move(required_jobs_of), std::move(held_back));

  std::vector<bool> copied(plan.size(), false);
  // The files of every component up to the step, in plan order: a package
  // compiles with the sources that the sequential run has copied by then.
  auto copy_up_to = [&](std::size_t step) {
    for (std::size_t index = 0; index <= step; ++index) {
      if (plan[index].kind != InstallStepKind::Copy || copied[index]) continue;
      CopyComponentFiles(IDE, plan[index].component);
      copied[index] = true;
    }
  };

  std::vector<std::size_t> running;
  auto report_compiling = [&] {
    if (!on_update_compiling_) return;
    std::vector<std::string> texts;
    for (const std::size_t job : running) texts.push_back(CompilingText(plan[jobs[job].step]));
    on_update_compiling_(texts);
  };

  // Declared after the jobs that its tasks fill in: it goes first, waiting
  // for the compiles that still run.
  CompileWorkers workers(worker_count);
  std::size_t last_step = plan.size();  // no step after an unexpected error starts
  bool stopping = false;

  auto start_ready = [&] {
    while (!stopping && workers.Running() < worker_count) {
      const std::optional<std::size_t> ready = order.TakeReady();
      if (!ready) return;
      CompileJob& job = jobs[*ready];
      if (job.step > last_step) continue;
      copy_up_to(job.step);
      try {
        job.compile = PrepareCompile(IDE, plan[job.step], false, job.begun);
      } catch (...) {
        job.failure = std::current_exception();
        job.ended = true;
        last_step = std::min(last_step, job.step);
        order.Finished(*ready, false);
        continue;
      }
      job.started = true;
      workers.Start(*ready, [&job] {
        try {
          job.result =
              RunPackageCompile(job.compile, [&job](const std::string& line) { job.lines.push_back(line); });
        } catch (...) {
          job.failure = std::current_exception();
        }
      });
      running.push_back(*ready);
      report_compiling();
    }
  };
  auto wait_for_one = [&] {
    const std::size_t ended = workers.WaitForEnd();
    CompileJob& job = jobs[ended];
    job.ended = true;
    order.Finished(ended, !job.failure && job.result.compiled);
    running.erase(std::find(running.begin(), running.end(), ended));
    report_compiling();
  };
  auto decided = [&](std::size_t step) {
    const std::size_t job = job_of_step[step];
    return job == kNoJob || jobs[job].ended || order.HeldBack(job);
  };

  auto emit = [&](std::size_t step_index) {
    const InstallStep& step = plan[step_index];
    if (step.kind == InstallStepKind::Copy) {
      ReportCopy(IDE, step.component);
      copy_up_to(step_index);
      return;
    }
    if (!step.text.empty()) UpdateProgressState(step.text);
    if (step.kind == InstallStepKind::Cycle) ReportPackageDone(IDE, step, PackageOutcome::HeldBack);
    if (step.kind != InstallStepKind::Candidate) return;
    UpdateInstallProgress(IDE, step);
    const std::size_t job_index = job_of_step[step_index];
    if (order.HeldBack(job_index)) {
      std::string missing = step.missing_requirement;
      if (missing.empty()) missing = plan[jobs[*order.HeldBackBy(job_index)].step].package->Name();
      UpdateProgressState(MissingRequirementText(missing, step.platform));
      ReportPackageDone(IDE, step, PackageOutcome::HeldBack);
      return;
    }
    const CompileJob& job = jobs[job_index];
    if (job.begun) IDE->ReportCompileStart(step.package->FullFileName());
    if (!job.started) std::rethrow_exception(job.failure);
    IDE->ReportCompileLine(job.compile.command_line);
    for (const std::string& line : job.lines) IDE->ReportCompileLine(line);
    if (job.failure) std::rethrow_exception(job.failure);
    IDE->ReportCompileEnd(job.result);
    FinishPackage(IDE, step, job.result.compiled);
  };

  std::size_t next = 0;
  while (next < plan.size()) {
    start_ready();
    while (next < plan.size() && decided(next)) {
      if (plan[next].kind != InstallStepKind::Copy) {
        // The stop check of the step, as the sequential run makes it.
        PollStopRequest();
        if (FState == dxisStopped) {
          stopping = true;
          break;
        }
      }
      emit(next++);
      start_ready();
    }
    if (stopping || next >= plan.size()) break;
    if (workers.Running() == 0)
      throw Error("Internal error: the install waits for a compile that never started");
    wait_for_one();
  }
  if (!stopping) return;

  // Stopped: nothing new starts; the compiles that run end, and what has
  // compiled comes out (and is registered) in order.
  while (workers.Running() > 0) wait_for_one();
  for (; next < plan.size(); ++next) {
    const std::size_t job = job_of_step[next];
    if (job != kNoJob && jobs[job].started) emit(next);
  }
  CheckStopped();
}

}  // namespace quaystone
