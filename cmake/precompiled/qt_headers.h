// Qt Widgets and the standard headers, precompiled once for the window library.
#pragma GCC system_header

#include <QtWidgets>

#include "standard_headers.h"
