#pragma once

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
// to out only. Every line is flushed as it is written.
class ProgressLogWriter {
 public:
  explicit ProgressLogWriter(std::ostream& out, std::ostream* log_file = nullptr);

  void UpdateProgress(const std::string& IDEName, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);

 private:
  void WriteLogLine(const std::string& line);

  std::ostream& out_;
  std::ostream* log_file_;
  std::string target_;
};

}  // namespace quaystone
