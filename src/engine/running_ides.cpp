/*
 * Builds the message from one list of running instances, adding a line per instance, and returns
 * an empty string when the list is empty.
 */
#include "engine/running_ides.h"

namespace quaystone {

std::string RunningIDEsMessage(const TDxIDEs& IDEs) {
  const auto running = IDEs.RunningInstances();
  if (running.empty()) return {};
  std::string message = "Please close all running IDEs.";
  for (const auto& instance : running) {
    message += "\n" + instance.installation->Name() + " is running: " + instance.program;
  }
  return message;
}

}  // namespace quaystone
