// GoogleTest and the standard headers, precompiled once for the test programs.
#pragma GCC system_header

#include <gtest/gtest.h>

#include "standard_headers.h"
