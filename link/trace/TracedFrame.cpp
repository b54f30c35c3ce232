// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/trace/TracedFrame.h"

#include "link/frame/CommandCode.h"
#include "image/ImageLayout.h"

namespace orv {

namespace {
constexpr std::uint16_t kAckLength = 3;
constexpr std::size_t kShortestFrame = 7;  // FF 55, L, code, index, checksum
// The length fields of the frames that carry a whole system block: the
// processor's answer (code, block, checksum) and the tool's write (code,
// index, block, checksum).
constexpr std::uint16_t kSystemAnswerLength = 2 + layout::sys::kSize;
constexpr std::uint16_t kSystemWriteLength = 3 + layout::sys::kSize;
}  // namespace

bool FrameCarriesSecret(std::uint8_t code, std::uint16_t length) {
    if (length <= kAckLength) return false;
    // A system block under another code (a processor that garbles its
    // answer's code) still holds the passwords.
    if (length == kSystemAnswerLength || length == kSystemWriteLength) return true;
    switch (code) {
        case CmdSystemPassword:  // old and new system password
        case CmdPanelPassword:   // old and new panel password
        case CmdWriteSystem:     // the system block, passwords included
        case CmdReadSystem:      // the processor's answer: its system block
            return true;
        default:
            return false;
    }
}

bool FrameChecksumOk(std::span<const std::uint8_t> frame) {
    if (frame.size() < kShortestFrame) return false;
    unsigned sum = 0;
    for (std::size_t i = 2; i + 1 < frame.size(); ++i) sum += frame[i];
    return static_cast<std::uint8_t>(sum) == frame.back();
}

TracedFrame TraceOf(std::span<const std::uint8_t> frame, FrameDirection direction,
                    std::chrono::milliseconds at) {
    TracedFrame traced;
    traced.at = at;
    traced.direction = direction;
    if (frame.size() >= 4) traced.length = static_cast<std::uint16_t>(frame[2] | (frame[3] << 8));
    if (frame.size() >= 5) traced.code = frame[4];
    traced.checksumOk = FrameChecksumOk(frame);
    if (FrameCarriesSecret(traced.code, traced.length)) return traced;
    if (frame.size() >= 6) traced.index = frame[5];
    traced.bytes.assign(frame.begin(), frame.end());
    return traced;
}

}  // namespace orv
