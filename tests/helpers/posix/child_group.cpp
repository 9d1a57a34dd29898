// Says whether it leads a process group of its own: "own group" or "shared
// group" on standard output.
#include <unistd.h>

#include <cstdio>

int main() {
  std::puts(::getpgrp() == ::getpid() ? "own group" : "shared group");
  return 0;
}
