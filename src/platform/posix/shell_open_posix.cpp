#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "base/error.h"
#include "platform/process.h"
#include "platform/shell_open_system.h"

namespace quaystone::shell_open_system {
namespace {

// Some desktops' xdg-open runs the opening program in the foreground and ends
// only with it; a failure to open shows within this time.
constexpr std::chrono::seconds kTimeToFail{3};

struct Outcome {
  ProcessResult result;
  std::string complaint;  // what xdg-open wrote to standard error
};

}  // namespace

// xdg-open hands the target to the desktop's opener; its complaint, if any, is
// the reason given. When it is still running after a while, the target is
// taken as opened and xdg-open is waited for in the background, so that the
// window that asked does not freeze.
void Open(std::string_view target, std::uintptr_t) {
  ProcessCommand command;
  command.program = "xdg-open";
  command.arguments = {std::string(target)};
  auto promise = std::make_shared<std::promise<Outcome>>();
  std::future<Outcome> future = promise->get_future();
  std::thread([command, promise] {
    Outcome outcome;
    try {
      outcome.result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
        if (stream == ProcessStream::StandardError && !line.empty())
          outcome.complaint += (outcome.complaint.empty() ? "" : " ") + line;
      });
      promise->set_value(std::move(outcome));
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  }).detach();
  if (future.wait_for(kTimeToFail) == std::future_status::timeout) return;

  const Outcome outcome = future.get();
  if (outcome.result.Succeeded()) return;
  const std::string reason = !outcome.result.started ? outcome.result.message
                             : !outcome.complaint.empty()
                                 ? outcome.complaint
                                 : "xdg-open ended with code " + std::to_string(outcome.result.exit_code);
  throw Error("Cannot open " + std::string(target) + ": " + reason);
}

}  // namespace quaystone::shell_open_system
