#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QEvent;

namespace quaystone {

// How soon the window's thread answers: a thread of its own posts a probe to
// this object every interval, and each probe is timed from its posting to its
// handling on the window's thread (the thread this object lives on). Only
// probes posted while counting is on are kept. A "request" posted the same way
// runs a call on the window's thread and gives it the time it was posted, so
// that a resize or a click is timed from the moment it was asked for, not from
// the moment the busy thread got round to it.
class AnswerProbe : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  using Request = std::function<void(Clock::time_point posted)>;

  explicit AnswerProbe(std::chrono::milliseconds interval);
  ~AnswerProbe() override;
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;

  void SetCounting(bool counting) { counting_ = counting; }
  // Posts Call every period (from the probe's thread) while counting is on.
  void Every(std::chrono::milliseconds period, Request call);
  // Posts Call once, at the first probe tick at or after Due.
  void Once(Clock::time_point due, Request call);

  // The delays of the counted probes, in milliseconds, in their order.
  std::vector<double> Delays() const;
  // The delays of the probes posted while counting was on but handled after
  // it went off: kept apart, as what the window's thread did then (the final
  // display, which waits for its answer) is not part of the counted time.
  std::vector<double> LateDelays() const;
  // When the longest counted probe was posted (none without probes).
  Clock::time_point LongestPosted() const;

 protected:
  bool event(QEvent* event) override;

 private:
  struct Scheduled {
    std::chrono::milliseconds period{0};
    Clock::time_point next;
    Request call;
  };
  void Post();

  const std::chrono::milliseconds interval_;
  std::atomic<bool> counting_ = false;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::vector<double> delays_;
  std::vector<double> late_delays_;
  Clock::time_point longest_posted_{};
  std::vector<Scheduled> scheduled_;
  std::thread thread_;
};

// Longest, median and count of a list of delays, in milliseconds.
struct DelayFigures {
  double longest = 0;
  double median = 0;
  std::size_t count = 0;
};
DelayFigures Summarise(std::vector<double> delays);

}  // namespace quaystone
