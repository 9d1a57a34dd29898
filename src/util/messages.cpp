/*
 * Hands a text to the one handler kept for the whole process, or prints it as a line on standard
 * output while that handler is empty.
 */
#include "util/messages.h"

#include <iostream>

namespace quaystone {
namespace {

InformationHandler& CurrentHandler() {
  static InformationHandler handler;
  return handler;
}

}  // namespace

void ShowInformation(const std::string& text) {
  if (const InformationHandler& handler = CurrentHandler()) {
    handler(text);
  } else {
    std::cout << text << std::endl;
  }
}

void SetInformationHandler(InformationHandler handler) { CurrentHandler() = std::move(handler); }

}  // namespace quaystone
