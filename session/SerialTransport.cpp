// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SerialTransport.h"

namespace orv {

// The 0 after the 8 data bits selects one stop bit, giving an 8N1 line.
bool SerialTransport::Open(const std::string& name) {
    return port_.Open(link_.notices, name, SerialPort::kBaud, 'N', 8, 0, SerialPort::kEventRxChar,
                      SerialPort::kBufferSize);
}

}  // namespace orv
