/*
 * Asks isatty about the standard streams; UTF-8 output needs no set-up call here.
 */
#include <unistd.h>

#include "platform/console.h"

namespace quaystone {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

void UseUtf8ForConsoleOutput() {}

}  // namespace quaystone
