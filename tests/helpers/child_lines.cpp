// Writes what its arguments say, in order, flushing after each step:
//   out:TEXT  err:TEXT         a line ending in LF on standard output / error
//   out-crlf:TEXT              a line ending in CR LF on standard output
//   out-noeol:TEXT  err-noeol:TEXT   text without a line end
//   env:NAME                   "NAME=value", or "NAME unset", on standard output
//   pid                        "pid=N", its own process id, on standard output
//   sleep:MS                   waits MS milliseconds
//   wait-for:PATH              waits until the file PATH exists; after 20 seconds
//                              it gives up with exit code 98
//   exit:N                     the exit code at the end (default 0)
// Without arguments it writes nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_support.h"

namespace {

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
  int exit_code = 0;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& step = arguments[i];
    const std::size_t colon = step.find(':');
    const std::string kind = step.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (kind == "out") {
      Write(stdout, value + "\n");
    } else if (kind == "err") {
      Write(stderr, value + "\n");
    } else if (kind == "out-crlf") {
      Write(stdout, value + "\r\n");
    } else if (kind == "out-noeol") {
      Write(stdout, value);
    } else if (kind == "err-noeol") {
      Write(stderr, value);
    } else if (kind == "env") {
      const char* set = std::getenv(value.c_str());
      Write(stdout, set ? value + "=" + set + "\n" : value + " unset\n");
    } else if (kind == "pid") {
      Write(stdout, "pid=" + std::to_string(OwnProcessId()) + "\n");
    } else if (kind == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
    } else if (kind == "wait-for") {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!std::filesystem::exists(value)) {
        if (std::chrono::steady_clock::now() > deadline) {
          Write(stderr, "child_lines: gave up waiting for " + value + "\n");
          return 98;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    } else if (kind == "exit") {
      exit_code = std::stoi(value);
    } else {
      Write(stderr, "child_lines: unknown step " + step + "\n");
      return 99;
    }
  }
  return exit_code;
}
