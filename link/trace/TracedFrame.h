// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One frame as a trace or the virtual processor's frame log keeps it, and the
// rule for what of a frame may be kept: a frame that carries a password (the
// password changes, a system-block write, the system block a processor sends)
// keeps neither its bytes nor its index byte, which for the password changes
// is a password character. Everything else of such a frame (time, direction,
// code, length, checksum verdict) is kept, so a trace still shows that it
// went out and how it fared.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv {

enum class FrameDirection : std::uint8_t { Sent, Received };

struct TracedFrame {
    std::chrono::milliseconds at{0};  // since the program started
    FrameDirection direction = FrameDirection::Sent;
    std::uint8_t code = 0;
    std::optional<std::uint8_t> index;  // byte 5; nothing for a frame with a secret
    std::uint16_t length = 0;           // the length field L
    bool checksumOk = false;
    std::vector<std::uint8_t> bytes;  // the whole frame; empty for a frame with a secret
};

// True when a frame of `code` and length field `length` carries password
// bytes; so does any frame as long as a system-block answer or write, whatever
// its code. Acknowledgements (L = 3) and the read requests carry none.
bool FrameCarriesSecret(std::uint8_t code, std::uint16_t length);

// True when the frame's checksum byte (its last) is the low 8 bits of the sum
// of its bytes from the length field on.
bool FrameChecksumOk(std::span<const std::uint8_t> frame);

// What may be kept of `frame` (FF 55 ... checksum, at least 6 bytes: a shorter
// span keeps only what it holds, with a bad verdict).
TracedFrame TraceOf(std::span<const std::uint8_t> frame, FrameDirection direction,
                    std::chrono::milliseconds at);

}  // namespace orv
