#include "cli/progress_log.h"

#include <cerrno>
#include <system_error>

namespace quaystone {

std::string ProgressTitle(const std::string& IDEName, const TDxComponentProfile* Component,
                          const std::string& Task, const std::string& Target) {
  std::string title = IDEName;
  if (Component) title += " > " + Component->ComponentName();
  if (!Task.empty()) title += " > " + Task;
  if (!Target.empty()) title += " > " + Target;
  return title;
}

ProgressLogWriter::ProgressLogWriter(std::ostream& out, std::ostream* log_file, LogFailure on_log_failure)
    : out_(out), log_file_(log_file), on_log_failure_(std::move(on_log_failure)) {}

void ProgressLogWriter::UpdateProgress(const std::string& IDEName, const TDxComponentProfile* Component,
                                       const std::string& Task, const std::string& Target) {
  if (Target != target_) WriteLogLine(std::string(100, '-'));
  target_ = Target;
  out_ << "> " << ProgressTitle(IDEName, Component, Task, Target) << std::endl;
}

void ProgressLogWriter::UpdateProgressState(const std::string& StateText) { WriteLogLine(StateText); }

void ProgressLogWriter::WriteLogLine(const std::string& line) {
  out_ << line << std::endl;
  if (!log_file_ || log_failed_) return;
  errno = 0;
  *log_file_ << line << std::endl;
  if (*log_file_) return;
  // The stream keeps no reason; the failed write has just set errno.
  const int code = errno;
  log_failed_ = true;
  if (on_log_failure_) on_log_failure_(code ? std::generic_category().message(code) : "the write failed");
}

}  // namespace quaystone
