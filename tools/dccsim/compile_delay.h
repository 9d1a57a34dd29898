#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone::dccsim {

// How long a compile of the source takes: the line of the times file
// (DCCSIM_DELAY_FILE: "Name milliseconds" per line, the source's base name
// matched without regard to case, "#" lines skipped) that names the source,
// else DCCSIM_DELAY_MS, else nothing. Tests and the benchmark use it to give
// each compile a known length.
std::chrono::milliseconds CompileDelay(const std::vector<std::string>& arguments);

// The delay that the times file's text gives the source, or the fallback.
std::chrono::milliseconds DelayFromTimes(std::string_view times_text, std::string_view source_name,
                                         std::chrono::milliseconds fallback);

}  // namespace quaystone::dccsim
