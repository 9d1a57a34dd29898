#include <unistd.h>

#include "support/child_support.h"

// POSIX streams never translate line ends, and arguments are the bytes given.
void UseBinaryStandardStreams() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

unsigned long OwnProcessId() { return static_cast<unsigned long>(::getpid()); }
