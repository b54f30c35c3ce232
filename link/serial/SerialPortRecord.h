// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One serial port found on the machine, a connect candidate.

#include <string>

namespace orv {

struct SerialPortRecord {
    std::string devicePath;    // the system path of the port device
    std::string portName;      // the name the port is opened by (on Linux the device path)
    std::string friendlyName;  // the system's display name; the port name when it has none
    bool isUsb = false;        // the port sits on USB (an adapter)
};

}  // namespace orv
