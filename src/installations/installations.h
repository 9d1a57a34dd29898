#pragma once

#include <memory>
#include <string>
#include <vector>

#include "installations/installation.h"
#include "platform/registry.h"

namespace quaystone {

// Every valid IDE installation of the machine, detected when the collection is
// created, in detection order. The collection owns the installation objects and
// never changes; the registry must outlive it.
class TJclBorRADToolInstallations {
 public:
  explicit TJclBorRADToolInstallations(Registry& registry);
  virtual ~TJclBorRADToolInstallations() = default;
  TJclBorRADToolInstallations(const TJclBorRADToolInstallations&) = delete;
  TJclBorRADToolInstallations& operator=(const TJclBorRADToolInstallations&) = delete;

  int Count() const { return static_cast<int>(installations_.size()); }
  TJclBorRADToolInstallation* Installations(int index) const {
    return installations_.at(static_cast<std::size_t>(index)).get();
  }
  // A running process's executable is the IDE executable of an installation,
  // 32-bit or 64-bit.
  bool AnyInstanceRunning() const;
  // An installation whose IDE a running process runs, with that IDE's program
  // (the 32-bit or the 64-bit one).
  struct RunningInstance {
    const TJclBorRADToolInstallation* installation;
    std::string program;
  };
  // The running installations, in detection order.
  std::vector<RunningInstance> RunningInstances() const;

 private:
  std::vector<std::unique_ptr<TJclBorRADToolInstallation>> installations_;
};

}  // namespace quaystone
