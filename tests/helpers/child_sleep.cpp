// Stays running for the number of seconds in its first argument (default 30),
// then exits with code 0. Copied under another program's name, it stands in
// for that program running (an IDE, say).
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}
