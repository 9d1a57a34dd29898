#pragma once

namespace quaystone {

// Whether standard error is a terminal (a console window on Windows) rather
// than a file, a pipe or the null device.
bool StandardErrorIsTerminal();
// The same for standard output.
bool StandardOutputIsTerminal();

// Makes a console show the UTF-8 that the program writes: Windows consoles
// start in the OEM code page. Elsewhere terminals read UTF-8 already.
void UseUtf8ForConsoleOutput();

}  // namespace quaystone
