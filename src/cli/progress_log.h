#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "catalogue/dx_profile.h"

namespace quaystone {

// The title of a run's step as the progress window shows it: the IDE's name,
// then " > " and each of the component's name, the task and the target that
// is given.
std::string ProgressTitle(const std::string& IDEName, const TDxComponentProfile* Component,
                          const std::string& Task, const std::string& Target);

// Writes a run's progress: the log (every log line, and a line of 100 hyphens
// whenever the target of the steps changes) to out and, when given, to
// log_file; and each step's title, on a line of its own that starts with "> ",
// to out only. Every line is flushed as it is written. The first line that
// log_file does not take (a full disk) calls on_log_failure at once with the
// reason; log_file is then written no more.
class ProgressLogWriter {
 public:
  using LogFailure = std::function<void(const std::string& reason)>;
  explicit ProgressLogWriter(std::ostream& out, std::ostream* log_file = nullptr,
                             LogFailure on_log_failure = {});

  bool LogFailed() const { return log_failed_; }

  void UpdateProgress(const std::string& IDEName, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);

 private:
  void WriteLogLine(const std::string& line);

  std::ostream& out_;
  std::ostream* log_file_;
  LogFailure on_log_failure_;
  bool log_failed_ = false;
  std::string target_;
};

}  // namespace quaystone
