#include "engine/running_ides.h"

namespace quaystone {

std::string RunningIDEsMessage(const TDxIDEs& IDEs) {
  const std::vector<const TJclBorRADToolInstallation*> running = IDEs.RunningInstances();
  if (running.empty()) return {};
  std::string message = "Please close all running IDEs.";
  for (const TJclBorRADToolInstallation* IDE : running) {
    message += "\n" + IDE->Name() + " is running: " + IDE->IdeExeFileName();
  }
  return message;
}

}  // namespace quaystone
