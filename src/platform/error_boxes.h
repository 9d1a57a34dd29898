#pragma once

namespace quaystone {

// For programs that run unattended (the window tests, the screenshot
// program): a message box (or another system dialog) that a library shows
// from this thread, as Qt does on Windows when it cannot start, would wait for
// a click that never comes. After this call such a box instead writes its
// caption and text to standard error and ends the program with exit code 1.
// Other systems show no such boxes.
void EndProgramOnErrorBoxes();

}  // namespace quaystone
