// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One frame as the virtual processor received it, for its log.

#include <chrono>
#include <cstdint>
#include <vector>

namespace orv {

struct ReceivedFrame {
    std::chrono::milliseconds at{0};  // processor time when the frame was complete
    std::uint8_t code = 0;
    std::uint8_t index =
        0;  // byte 5; 0 for the password changes, whose byte 5 is a password character
    std::uint16_t length = 0;  // the length field L
    bool checksumOk = false;
    // The whole frame, header to checksum. Empty for the frames that carry
    // passwords (FrameCarriesSecret: the password changes and the system block
    // write): the log never holds a secret.
    std::vector<std::uint8_t> bytes;
};

}  // namespace orv
