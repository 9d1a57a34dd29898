/*
 * Gathers bytes in pending_ until an LF completes a line, so a line split between two calls of Add
 * reaches the callback whole.
 */
#include "platform/process_output_lines.h"

namespace quaystone {

void ProcessOutputLines::Add(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t start = 0;
  for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
    Emit(std::string_view(pending_).substr(start, end - start));
  }
  // After "ab\ncd", "cd" stays for the next Add or Finish.
  pending_.erase(0, start);
}

void ProcessOutputLines::Finish() {
  if (!pending_.empty()) Emit(pending_);
  pending_.clear();
}

void ProcessOutputLines::Emit(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (on_line_) on_line_(std::string(line), stream_);
}

}  // namespace quaystone
