/*
 * Sends each open request to the handler if one is set, otherwise to the system; the handler lives
 * in a function-local static, made on first use, and does not receive the owner window.
 */
#include "platform/shell_open.h"

#include <utility>

#include "platform/shell_open_system.h"

namespace quaystone {
namespace {

std::function<void(const std::string&)>& Override() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

void ShellOpen(std::string_view target, std::uintptr_t owner_window) {
  if (Override()) {
    Override()(std::string(target));
  } else {
    shell_open_system::Open(target, owner_window);
  }
}

void OverrideShellOpen(std::function<void(const std::string& target)> handler) {
  Override() = std::move(handler);
}

}  // namespace quaystone
