#pragma once

namespace quaystone {

// From now on, Ctrl+C (SIGINT) asks for a stop; a second one ends the program
// at once with exit code 130 (as a shell reports a process ended by SIGINT).
void InstallStopRequestHandler();

// Whether Ctrl+C was pressed since InstallStopRequestHandler.
bool StopRequested();

}  // namespace quaystone
