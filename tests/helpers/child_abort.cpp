// Writes one line, then ends itself with abort(): a child killed by a signal.
#include <cstdio>
#include <cstdlib>

int main() {
  std::puts("about to abort");
  std::fflush(stdout);
  std::abort();
}
