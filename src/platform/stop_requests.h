#pragma once

namespace quaystone {

// From now on, the system's requests to end the program ask for a stop
// instead: SIGINT (Ctrl+C), SIGTERM and SIGHUP elsewhere; on Windows the
// console's Ctrl+C, Ctrl+Break, close, logoff and shutdown events. A second
// request ends the program at once, with 128 + the signal's number (130 for
// SIGINT) as a shell reports a process that the signal ended; 130 on Windows.
// SIGPIPE is ignored: a write to a pipe whose reader has gone then fails as an
// error that the program sees, instead of killing it halfway through a run.
void InstallStopRequestHandler();

// Whether a stop was requested since InstallStopRequestHandler.
bool StopRequested();

}  // namespace quaystone
