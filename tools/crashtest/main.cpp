/*
 * Runs the campaign that the arguments ask for and turns its result into the exit code: 0 for help
 * or a result of 0, 1 for any other result, 2 for an exception.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "crash_campaign.h"
#include "crashtest_options.h"

int main(int argc, char** argv) {
  using namespace quaystone::crashtest;
  try {
    const CrashTestOptions options = ParseCrashTestArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << CrashTestHelp();
      return 0;
    }
    return RunCrashCampaign(options, std::cout) == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "quaystone-crashtest: " << error.what() << "\n";
    return 2;
  }
}
