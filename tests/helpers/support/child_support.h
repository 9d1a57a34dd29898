#pragma once

#include <string>
#include <vector>

// What the helper programs need to behave the same on every system.

// Standard output and error carry exactly the bytes written: no line-end
// translation, so that a helper can write LF and CR LF lines on purpose.
void UseBinaryStandardStreams();

// This process's id, as the system numbers processes.
unsigned long OwnProcessId();

// The program's arguments in UTF-8, whatever the system's code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
