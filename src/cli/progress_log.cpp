/*
 * Turns a run's step changes and state texts into lines on one or two streams. UpdateProgress
 * keeps the previous step's target in target_ to know when to draw a separator, and prints the
 * title straight to out_, past WriteLogLine, which is how titles stay out of the log file.
 */
#include "cli/progress_log.h"

namespace quaystone {

std::string ProgressTitle(const std::string& IDEName, const TDxComponentProfile* Component,
                          const std::string& Task, const std::string& Target) {
  std::string title = IDEName;
  if (Component) title += " > " + Component->ComponentName();
  if (!Task.empty()) title += " > " + Task;
  if (!Target.empty()) title += " > " + Target;
  return title;
}

ProgressLogWriter::ProgressLogWriter(std::ostream& out, std::ostream* log_file)
    : out_(out), log_file_(log_file) {}

void ProgressLogWriter::UpdateProgress(const std::string& IDEName, const TDxComponentProfile* Component,
                                       const std::string& Task, const std::string& Target) {
  // Compared before target_ is overwritten below. target_ starts empty, so a first step without a
  // target draws no separator, while a first step with one does.
  if (Target != target_) WriteLogLine(std::string(100, '-'));
  target_ = Target;
  out_ << "> " << ProgressTitle(IDEName, Component, Task, Target) << std::endl;
}

void ProgressLogWriter::UpdateProgressState(const std::string& StateText) { WriteLogLine(StateText); }

void ProgressLogWriter::WriteLogLine(const std::string& line) {
  out_ << line << std::endl;
  if (log_file_) *log_file_ << line << std::endl;
}

}  // namespace quaystone
