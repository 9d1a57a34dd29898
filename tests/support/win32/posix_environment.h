#pragma once

// The POSIX environment calls that tests use, for the Windows build, where
// the C run-time offers _putenv_s instead. Force-included into the tests of
// that build only (cmake/Win32Platform.cmake).
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

// _putenv_s with an empty text removes the variable.
inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
