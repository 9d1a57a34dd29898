#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace quaystone {

// Which jobs of a run may start, given what each requires: a job is ready
// once every job it requires has succeeded, and held back for good once one
// of them has not. Among ready jobs the one with the longest chain of jobs
// waiting on it goes first (ties in the order of the jobs), so that the
// longest chain never waits for workers.
class BuildOrder {
 public:
  // required_jobs[i]: the jobs that job i needs (each before i); held_back[i]:
  // the job cannot run from the start.
  BuildOrder(std::vector<std::vector<std::size_t>> required_jobs, std::vector<bool> held_back);

  // The ready job to start next, taken out of the ready ones; none when no
  // job is ready.
  std::optional<std::size_t> TakeReady();
  // The same among the ready jobs that may start now; the others stay ready.
  std::optional<std::size_t> TakeReady(const std::function<bool(std::size_t job)>& may_start);
  // The job ended; its dependents become ready or held back.
  void Finished(std::size_t job, bool succeeded);

  bool HeldBack(std::size_t job) const { return state_[job] == State::HeldBack; }
  // The required job that held this one back (the first of its list that did
  // not succeed); none when it is not held back by another job.
  std::optional<std::size_t> HeldBackBy(std::size_t job) const;
  // The number of jobs in the longest chain that starts with this job.
  std::size_t ChainLength(std::size_t job) const { return chain_[job]; }
  // The job's place in the order that ready jobs are taken in: of two ready
  // jobs, the one of the lower rank goes first. Each job has its own.
  std::size_t Rank(std::size_t job) const { return rank_[job]; }

 private:
  enum class State { Waiting, Ready, Taken, Succeeded, Failed, HeldBack };
  struct ByPriority {
    const BuildOrder* order;
    bool operator()(std::size_t a, std::size_t b) const;
  };
  void HoldBack(std::size_t job);
  void Decide(std::size_t job);

  std::vector<std::vector<std::size_t>> requires_;
  std::vector<std::vector<std::size_t>> dependents_;
  std::vector<State> state_;
  std::vector<std::size_t> chain_;
  std::vector<std::size_t> rank_;
  std::set<std::size_t, ByPriority> ready_;
};

}  // namespace quaystone
