// The Windows command-line splitter: any text splits without fault, and the
// split of a joined argument list gives back the arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/windows_command_line.h"

namespace {

std::string Join(const std::vector<std::string>& arguments) {
  std::string line = quaystone::QuoteWindowsProgramName(arguments.front());
  for (std::size_t i = 1; i < arguments.size(); ++i)
    line += " " + quaystone::QuoteWindowsArgument(arguments[i]);
  return line;
}

void CheckRoundTrip(const std::vector<std::string>& arguments) {
  if (quaystone::SplitWindowsCommandLine(Join(arguments)) != arguments)
    quaystone::fuzz::Fail("the split of the join differs from the arguments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input as a command line: its split, joined again, splits the same way.
  const std::vector<std::string> split = quaystone::SplitWindowsCommandLine(input);
  if (!split.empty()) CheckRoundTrip(split);

  // The input as arguments separated by NUL; a program name cannot hold a quote.
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\0', start);
    arguments.emplace_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::erase(arguments.front(), '"');
  CheckRoundTrip(arguments);
  return 0;
}
