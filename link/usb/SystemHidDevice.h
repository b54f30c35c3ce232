// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HID device of this platform: hidapi over hidraw on Linux, the system's
// HID API on Windows.

#ifdef _WIN32
#include "link/usb/Win32HidDevice.h"
#else
#include "link/usb/HidapiDevice.h"
#endif

namespace orv {

#ifdef _WIN32
using SystemHidDevice = Win32HidDevice;
#else
using SystemHidDevice = HidapiDevice;
#endif

}  // namespace orv
