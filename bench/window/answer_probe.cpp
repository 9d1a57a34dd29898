/*
 * Measures how long a thread's event loop takes to get to an event. The probe's own thread runs
 * Post at each tick, which queues events for this object; event() then runs on the thread the
 * object lives on and records the delay or makes the requested call. The mutex guards the schedule
 * and the results, which both threads use, while the two flags are atomic.
 */
#include "answer_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace quaystone {
namespace {

const QEvent::Type kProbeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class ProbeEvent : public QEvent {
 public:
  ProbeEvent(AnswerProbe::Clock::time_point posted, bool is_counted, AnswerProbe::Request request)
      : QEvent(kProbeEvent), posted_at(posted), counted(is_counted), call(std::move(request)) {}
  const AnswerProbe::Clock::time_point posted_at;
  const bool counted;
  const AnswerProbe::Request call;
};

double Milliseconds(AnswerProbe::Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

AnswerProbe::AnswerProbe(std::chrono::milliseconds interval) : interval_(interval) {
  thread_ = std::thread([this] {
    while (!stopping_) {
      Post();
      std::this_thread::sleep_for(interval_);
    }
  });
}

AnswerProbe::~AnswerProbe() {
  // The thread must have ended before the queue is cleared, or it could post another event to an
  // object that is going away. The join can wait for a full interval.
  stopping_ = true;
  thread_.join();
  QCoreApplication::removePostedEvents(this, kProbeEvent);
}

void AnswerProbe::Every(std::chrono::milliseconds period, Request call) {
  const std::lock_guard lock(mutex_);
  scheduled_.push_back({period, Clock::now() + period, std::move(call)});
}

void AnswerProbe::Once(Clock::time_point due, Request call) {
  const std::lock_guard lock(mutex_);
  // A period of 0 marks an entry that Post removes after one posting.
  scheduled_.push_back({std::chrono::milliseconds(0), due, std::move(call)});
}

void AnswerProbe::Post() {
  const Clock::time_point now = Clock::now();
  // Read once, so that the whole tick works with the same answer even if counting is switched
  // meanwhile.
  const bool counted = counting_;
  if (counted) QCoreApplication::postEvent(this, new ProbeEvent(now, true, {}));
  const std::lock_guard lock(mutex_);
  for (auto entry = scheduled_.begin(); entry != scheduled_.end();) {
    const bool repeating = entry->period.count() > 0;
    // Repeating entries rest while counting is off but keep their due time, so an overdue one goes
    // out at the first counted tick. One-time entries do not depend on counting.
    if (now < entry->next || (repeating && !counted)) {
      ++entry;
      continue;
    }
    QCoreApplication::postEvent(this, new ProbeEvent(now, false, entry->call));
    if (repeating) {
      // Reckoned from this tick, so missed periods are not made up: with a period of 100 ms, a
      // tick at 107 ms sets the next to 207 ms.
      entry->next = now + entry->period;
      ++entry;
    } else {
      entry = scheduled_.erase(entry);
    }
  }
}

bool AnswerProbe::event(QEvent* event) {
  if (event->type() != kProbeEvent) return QObject::event(event);
  const auto* probe = static_cast<const ProbeEvent*>(event);
  if (probe->counted) {
    // This lock ends before the call below, which can therefore use Every or Once without blocking
    // on the same mutex.
    const std::lock_guard lock(mutex_);
    const double delay = Milliseconds(Clock::now() - probe->posted_at);
    if (!counting_) {
      late_delays_.push_back(delay);
    } else {
      // Compared before the delay is added; of equal delays the earliest keeps its place.
      if (delays_.empty() || delay > *std::max_element(delays_.begin(), delays_.end()))
        longest_posted_ = probe->posted_at;
      delays_.push_back(delay);
    }
  }
  if (probe->call) probe->call(probe->posted_at);
  return true;
}

AnswerProbe::Clock::time_point AnswerProbe::LongestPosted() const {
  const std::lock_guard lock(mutex_);
  return longest_posted_;
}

std::vector<double> AnswerProbe::Delays() const {
  const std::lock_guard lock(mutex_);
  return delays_;
}

std::vector<double> AnswerProbe::LateDelays() const {
  const std::lock_guard lock(mutex_);
  return late_delays_;
}

DelayFigures Summarise(std::vector<double> delays) {
  DelayFigures figures;
  figures.count = delays.size();
  if (delays.empty()) return figures;
  std::sort(delays.begin(), delays.end());
  figures.longest = delays.back();
  // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
  figures.median = delays[delays.size() / 2];
  return figures;
}

}  // namespace quaystone
