#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quaystone::dccsim {

// The record of one invocation, appended to the file that the environment
// variable DCCSIM_LOG names: one JSON object on one line,
//   {"cwd": "/work/pkgs", "argv": ["/sb/ide/bin/dcc32.exe", "x.dpk", "-Q"]}
// cwd is the working folder, argv every argument including the program path
// as the simulator received it. Strings are JSON strings in UTF-8 with the
// quote, the backslash and the control characters escaped; an argument that is not valid UTF-8 is
// taken as Windows-1252. The line ends with LF and is appended in one write
// to a file opened for appending, so that compilers running side by side do
// not mix their lines.
std::string InvocationRecord(const std::string& cwd, const std::vector<std::string>& argv);

// Appends the record when DCCSIM_LOG is set; false when the file cannot be
// written.
bool LogInvocation(const std::vector<std::string>& argv);

}  // namespace quaystone::dccsim
