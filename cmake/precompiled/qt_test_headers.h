// What the window tests use: Qt Widgets, Qt Test and GoogleTest.
#pragma GCC system_header

#include <QtTest>

#include "qt_headers.h"
#include "test_headers.h"
