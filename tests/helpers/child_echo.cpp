// Echoes how it was started, one item a line on standard output:
//   cwd=<working folder>
//   argv[0]=<...>, argv[1]=<...>, ...
// With QUAYSTONE_CHILD_LIST_DIR set it also writes "file=<name>" for every
// file of the working folder, sorted. It exits with the code in
// QUAYSTONE_CHILD_EXIT_CODE (default 0). Copied into an IDE's bin folder it
// stands in for a compiler.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_support.h"

int main(int argc, char** argv) {
  std::printf("cwd=%s\n", std::filesystem::current_path().string().c_str());
  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::fputs(("argv[" + std::to_string(i) + "]=" + arguments[i] + "\n").c_str(), stdout);
  }
  if (std::getenv("QUAYSTONE_CHILD_LIST_DIR")) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) std::printf("file=%s\n", name.c_str());
  }
  const char* code = std::getenv("QUAYSTONE_CHILD_EXIT_CODE");
  return code ? std::atoi(code) : 0;
}
