#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "engine/build_order.h"
#include "engine/compile_workers.h"
#include "engine/dx_installer.h"
#include "engine/source_copier.h"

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

}  // namespace

// Compiles on worker_count threads, in the order that what each package requires
// allows; every step's texts come out as one block, in the order of the
// sequential run, and registration and every other settings change happen
// when the block comes out, on this thread. A step's block waits for those
// before it; an error or a stop is acted upon when its block comes out. The
// components' files are copied meanwhile, on a thread of their own, so that
// the first compiles do not wait for the last component's copy.
void TDxInstaller::InstallPackagesInParallel(TJclBorRADToolInstallation* IDE,
                                             const std::vector<InstallStep>& plan, int worker_count,
                                             bool uninstall_beside) {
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

  // The copy steps run on a thread of their own, one after the other in plan
  // order, while packages compile: a package compiles once every copy before
  // its step is made, with the sources that the sequential run has copied by
  // then.
  PlanCopies plan_copies = CopiesOfPlan(IDE, plan);
  const std::vector<std::size_t>& copy_steps = plan_copies.copy_steps;
  const std::vector<std::size_t>& copies_by_step = plan_copies.copies_by_step;
  SourceCopies copies(std::move(plan_copies.file_copies));

  std::vector<std::size_t> running;
  auto report_compiling = [&] {
    if (!on_update_compiling_) return;
    std::vector<std::string> texts;
    for (const std::size_t job : running) texts.push_back(CompilingText(plan[jobs[job].step]));
    on_update_compiling_(texts);
  };

  // Declared after the jobs that its tasks fill in: it goes first, waiting
  // for the compiles that still run; the copier, which signals through it,
  // before it, letting the copy under way end.
  CompileWorkers workers(worker_count);
  const std::size_t copy_signal = jobs.size();  // the workers' ids are the jobs'
  SourceCopier copier(copies, [&workers, copy_signal] { workers.Signal(copy_signal); });
  SourceCopier::Progress copied;        // as last seen on this thread
  std::size_t last_step = plan.size();  // no step after an unexpected error starts
  bool stopping = false;

  // Whether every compile of a step before this one has ended or will not run.
  std::size_t first_unsettled = 0;
  auto settled_before = [&](std::size_t step) {
    while (first_unsettled < jobs.size() && (jobs[first_unsettled].ended || order.HeldBack(first_unsettled) ||
                                             jobs[first_unsettled].step > last_step))
      ++first_unsettled;
    return first_unsettled == jobs.size() || jobs[first_unsettled].step > step;
  };
  auto copy_changed = [&] {
    copied = copier.Now();
    if (copied.failed) last_step = std::min(last_step, copy_steps[copied.made]);
  };
  // A copy that replaces an earlier one's file waits for the compiles that read that file.
  auto release_copy = [&] {
    if (!copied.held || stopping || !settled_before(copy_steps[copied.made])) return;
    copier.Release();
    copied.held = false;
  };
  // Whether the copier works on, and so will signal.
  auto copying = [&] {
    return copied.made < copy_steps.size() && !copied.failed && !copied.held && !stopping;
  };
  // With the uninstall beside: the package steps of it passed so far, and per
  // job the number that must have passed, which delete its package's files.
  std::size_t uninstall_passed = static_cast<std::size_t>(-1);
  std::vector<std::size_t> uninstall_point(jobs.size(), 0);
  if (uninstall_beside) {
    uninstall_passed = 0;
    const std::map<std::string, std::size_t> points = UninstallPassPoints(IDE);
    for (std::size_t job = 0; job < jobs.size(); ++job) {
      const auto point = points.find(UpperCase(plan[jobs[job].step].package->Name()));
      if (point != points.end()) uninstall_point[job] = point->second;
    }
  }
  auto may_start = [&](std::size_t job) {
    return jobs[job].step <= last_step && copies_by_step[jobs[job].step] <= copied.made &&
           uninstall_point[job] <= uninstall_passed;
  };

  // Queued compiles that may no longer start go back to never started.
  auto withdraw = [&](const std::function<bool(std::size_t job)>& chosen) {
    for (const std::size_t job : workers.Withdraw(chosen)) jobs[job].started = false;
  };
  auto take_event = [&](const CompileWorkers::Event& event) {
    if (event.kind == CompileWorkers::EventKind::Signalled) return copy_changed();
    if (event.kind == CompileWorkers::EventKind::Began) {
      running.push_back(event.id);
      return report_compiling();
    }
    CompileJob& job = jobs[event.id];
    job.ended = true;
    order.Finished(event.id, !job.failure && job.result.compiled);
    running.erase(std::find(running.begin(), running.end(), event.id));
    report_compiling();
  };
  auto wait_for_one = [&] { take_event(workers.WaitForEvent()); };

  // Every ready compile that may start is queued at once, made ready here:
  // a worker whose compile ends takes the next one by rank itself.
  auto start_ready = [&] {
    // The compiles that ended meanwhile first: what waits on them starts now,
    // not once the blocks that can come out have.
    while (const std::optional<CompileWorkers::Event> event = workers.TakeEvent()) take_event(*event);
    release_copy();
    while (!stopping) {
      const std::optional<std::size_t> ready = order.TakeReady(may_start);
      if (!ready) return;
      CompileJob& job = jobs[*ready];
      try {
        job.compile = PrepareCompile(IDE, plan[job.step], false, job.begun);
      } catch (...) {
        job.failure = std::current_exception();
        job.ended = true;
        last_step = std::min(last_step, job.step);
        order.Finished(*ready, false);
        withdraw([&](std::size_t queued) { return jobs[queued].step > last_step; });
        continue;
      }
      job.started = true;
      workers.Start(*ready, order.Rank(*ready), [&job] {
        try {
          job.result =
              RunPackageCompile(job.compile, [&job](const std::string& line) { job.lines.push_back(line); });
        } catch (...) {
          job.failure = std::current_exception();
        }
      });
    }
  };
  auto decided = [&](std::size_t step) {
    if (plan[step].kind == InstallStepKind::Copy) {
      const std::size_t copy = copies_by_step[step] - 1;
      return copy < copied.made || (copied.failed && copy == copied.made);
    }
    const std::size_t job = job_of_step[step];
    return job == kNoJob || jobs[job].ended || order.HeldBack(job);
  };

  auto emit = [&](std::size_t step_index) {
    const InstallStep& step = plan[step_index];
    if (step.kind == InstallStepKind::Copy) {
      ReportCopy(IDE, step.component);
      if (copies_by_step[step_index] > copied.made) std::rethrow_exception(copies.Failure());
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

  if (uninstall_beside) {
    // Its texts come first, as in the sequential run; no block comes out
    // before it has ended.
    UninstallIDE(IDE, [&] {
      ++uninstall_passed;
      start_ready();
    });
    uninstall_passed = static_cast<std::size_t>(-1);
  }

  std::size_t next = 0;
  while (next < plan.size()) {
    start_ready();
    while (next < plan.size() && decided(next)) {
      if (plan[next].kind != InstallStepKind::Copy) {
        // The stop check of the step, as the sequential run makes it.
        PollStopRequest();
        if (FState == dxisStopped) {
          stopping = true;
          withdraw([](std::size_t) { return true; });
          copier.Cancel();
          break;
        }
      }
      emit(next++);
      start_ready();
    }
    if (stopping || next >= plan.size()) break;
    if (workers.Running() == 0 && !copying())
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
