// Writes about MEGABYTES megabytes (its argument) to standard output and as
// much to standard error, interleaved in small pieces, so that a reader that
// waits on one stream while the other fills up blocks both processes.
// Lines are "out NNNNNNNN ....." and "err NNNNNNNN .....", numbered from 0,
// 100 characters each with the line end.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 1;
  const long lines = megabytes * 1024 * 1024 / 100;
  char line[128];
  for (long i = 0; i < lines; ++i) {
    for (const char* name : {"out", "err"}) {
      std::snprintf(line, sizeof line, "%s %08ld %086d\n", name, i, 0);
      std::fputs(line, name[0] == 'o' ? stdout : stderr);
    }
  }
  return 0;
}
