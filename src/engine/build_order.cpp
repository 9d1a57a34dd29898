/*
 * Schedules jobs by their requirements. The constructor turns the requirement lists round into
 * dependents, works out chain lengths and ranks, and sorts the jobs into ready, waiting and held
 * back. From then on the caller alternates TakeReady and Finished: each finish makes the waiting
 * dependents be decided anew, and a failure spreads along the dependents through HoldBack. The
 * state of each job in state_ drives all of this, and ready_ holds exactly the jobs in state
 * Ready.
 */
#include "engine/build_order.h"

#include <algorithm>
#include <numeric>

#include "base/error.h"

namespace quaystone {

// The comparator of ready_ keeps a pointer to this object and reads chain_. The chain lengths must
// therefore be final before the first job goes into the set, and must not change later, or the set
// would lose its order.
BuildOrder::BuildOrder(std::vector<std::vector<std::size_t>> required_jobs, std::vector<bool> held_back)
    : requires_(std::move(required_jobs)),
      dependents_(requires_.size()),
      state_(requires_.size(), State::Waiting),
      chain_(requires_.size(), 1),
      rank_(requires_.size()),
      ready_(ByPriority{this}) {
  for (std::size_t job = 0; job < requires_.size(); ++job) {
    for (const std::size_t required : requires_[job]) {
      // Requirements point back in the run's order, so the jobs form no cycle.
      if (required >= job) throw Error("Internal error: a job requires one that does not come before it");
      dependents_[required].push_back(job);
    }
  }
  // Runs backwards because dependents have higher numbers, so their chains are final when a job
  // reads them. If job 1 requires 0 and job 2 requires 1, the lengths come out as 1 for job 2, 2
  // for job 1 and 3 for job 0.
  for (std::size_t job = requires_.size(); job-- > 0;) {
    for (const std::size_t dependent : dependents_[job])
      chain_[job] = std::max(chain_[job], chain_[dependent] + 1);
  }
  std::vector<std::size_t> by_priority(requires_.size());
  std::iota(by_priority.begin(), by_priority.end(), std::size_t{0});
  std::sort(by_priority.begin(), by_priority.end(), ByPriority{this});
  // by_priority maps a place to its job; this turns it round, so that a job's rank can be looked
  // up directly.
  for (std::size_t place = 0; place < by_priority.size(); ++place) rank_[by_priority[place]] = place;
  // Jobs without requirements become ready here. A held_back list shorter than the jobs counts the
  // rest as able to run. HoldBack may already have reached later jobs through their requirements,
  // which the check for Waiting passes over.
  for (std::size_t job = 0; job < requires_.size(); ++job) {
    if (job < held_back.size() && held_back[job]) {
      HoldBack(job);
    } else if (state_[job] == State::Waiting) {
      Decide(job);
    }
  }
}

bool BuildOrder::ByPriority::operator()(std::size_t a, std::size_t b) const {
  if (order->chain_[a] != order->chain_[b]) return order->chain_[a] > order->chain_[b];
  // The tie break is needed for more than order: a set treats two elements as equal when neither
  // goes before the other, so without it a second job of the same chain length would be dropped.
  return a < b;
}

std::optional<std::size_t> BuildOrder::TakeReady() {
  return TakeReady([](std::size_t) { return true; });
}

std::optional<std::size_t> BuildOrder::TakeReady(const std::function<bool(std::size_t job)>& may_start) {
  // The set iterates in priority order, so the first job that may start is also the best one. A
  // refused job keeps its place and is offered again on the next call.
  const auto found = std::find_if(ready_.begin(), ready_.end(), may_start);
  if (found == ready_.end()) return std::nullopt;
  const std::size_t job = *found;
  ready_.erase(found);
  state_[job] = State::Taken;
  return job;
}

void BuildOrder::Finished(std::size_t job, bool succeeded) {
  // The new state must be in place before the dependents are decided, because Decide reads it.
  state_[job] = succeeded ? State::Succeeded : State::Failed;
  for (const std::size_t dependent : dependents_[job]) {
    if (state_[dependent] == State::Waiting) Decide(dependent);
  }
}

std::optional<std::size_t> BuildOrder::HeldBackBy(std::size_t job) const {
  if (state_[job] != State::HeldBack) return std::nullopt;
  for (const std::size_t required : requires_[job]) {
    if (state_[required] == State::Failed || state_[required] == State::HeldBack) return required;
  }
  // Reached when the job was marked as held back from the start and none of its requirements
  // failed or was held back.
  return std::nullopt;
}

// Ready when all it requires succeeded, held back when one of them did not,
// else still waiting.
void BuildOrder::Decide(std::size_t job) {
  bool all_succeeded = true;
  for (const std::size_t required : requires_[job]) {
    if (state_[required] == State::Failed || state_[required] == State::HeldBack) return HoldBack(job);
    all_succeeded = all_succeeded && state_[required] == State::Succeeded;
  }
  if (!all_succeeded) return;
  state_[job] = State::Ready;
  ready_.insert(job);
}

void BuildOrder::HoldBack(std::size_t job) {
  if (state_[job] == State::Ready) ready_.erase(job);
  state_[job] = State::HeldBack;
  for (const std::size_t dependent : dependents_[job]) {
    // Dependents already held back are skipped, so a job reachable by several paths is not walked
    // again.
    if (state_[dependent] == State::Waiting || state_[dependent] == State::Ready) HoldBack(dependent);
  }
}

}  // namespace quaystone
