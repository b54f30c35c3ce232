// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial backend of this platform: termios on POSIX systems, the Win32
// communications API on Windows. Both have the same members, so SerialPort
// is written once.

#ifdef _WIN32
#include "link/serial/Win32SerialBackend.h"
#else
#include "link/serial/TermiosBackend.h"
#endif

namespace orv {

#ifdef _WIN32
using SerialBackend = Win32SerialBackend;
#else
using SerialBackend = TermiosBackend;
#endif

}  // namespace orv
