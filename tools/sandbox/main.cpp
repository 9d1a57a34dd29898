/*
 * Passes the arguments, without the program name, to RunSandboxTool and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "sandbox/sandbox_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return quaystone::RunSandboxTool(arguments, std::cout, std::cerr);
}
