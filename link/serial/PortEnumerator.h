// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists the machine's serial ports for the connect flow, in the order the
// system reports them, after the extra ports the caller names (for example from
// a setting: pseudo-terminals such as the virtual processor's are never listed
// by the system). The system's list comes from libserialport; a listing
// function can be given instead (tests).

#include <functional>
#include <string>
#include <vector>

#include "link/LinkNotices.h"
#include "link/serial/SerialPortRecord.h"

namespace orv {

class PortEnumerator {
public:
    // A port as the system lists it.
    struct ListedPort {
        std::string name;         // the device path, e.g. /dev/ttyUSB0
        std::string description;  // USB product string, or the base name of a native port
        bool isUsb = false;       // USB transport
    };
    // Fills `ports`; on failure returns false with the message text in `error`.
    using ListFunction = std::function<bool(std::vector<ListedPort>& ports, std::string& error)>;

    PortEnumerator();  // the system's list through libserialport
    explicit PortEnumerator(ListFunction list);

    // Replaces `list` with the port records: first `extraPorts` (each one a
    // path; friendly name = path, not USB), then the system's ports. Ports
    // without a name and names already listed are skipped; an empty
    // description becomes the port name. When the system's listing fails the
    // message goes to `notices` (when given), `list` keeps only the extra ports
    // and the result is false.
    bool EnumerateSerialPorts(std::vector<SerialPortRecord>& list,
                              const std::vector<std::string>& extraPorts = {},
                              LinkNotices* notices = nullptr) const;

    // The system's serial ports through libserialport.
    static bool ListSystemPorts(std::vector<ListedPort>& ports, std::string& error);

private:
    ListFunction list_;
};

}  // namespace orv
