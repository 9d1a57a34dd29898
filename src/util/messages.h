#pragma once

#include <functional>
#include <string>

namespace quaystone {

using InformationHandler = std::function<void(const std::string& text)>;

// Shows text to the user as information and returns once the user has seen
// it: through the handler that the front end installed, or, without one, by
// printing it to standard output.
void ShowInformation(const std::string& text);

// The front end's way of showing information (a message box, say); an empty
// handler brings back the default.
void SetInformationHandler(InformationHandler handler);

}  // namespace quaystone
