#pragma once

namespace quaystone {

// The program's title: the caption of both windows and the main window's title
// label.
inline constexpr const char* kApplicationTitle = "Quaystone";

// Sets up the application object before the first window: the title that the
// windows take, and the icon of every window, of the taskbar entries and of
// the tree's hints.
void InitialApplication();

}  // namespace quaystone
