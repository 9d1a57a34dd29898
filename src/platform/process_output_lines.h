#pragma once

#include <string>
#include <string_view>

#include "platform/process.h"

namespace quaystone {

// Cuts one stream of a child's output into lines as the bytes arrive, and
// hands each line (without its LF or CR LF) to the callback; Finish hands
// over a last line that has no line end.
class ProcessOutputLines {
 public:
  ProcessOutputLines(ProcessStream stream, const ProcessLineCallback& on_line)
      : stream_(stream), on_line_(on_line) {}

  void Add(std::string_view bytes);
  void Finish();

 private:
  void Emit(std::string_view line);

  ProcessStream stream_;
  const ProcessLineCallback& on_line_;
  std::string pending_;
};

}  // namespace quaystone
