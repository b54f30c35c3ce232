// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames as the tool puts them on the wire, built independently of the link
// code (FrameBytes), and a checker for what the processor sends back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "support/FrameBytes.h"

namespace orv::testwire {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Frame(std::uint8_t code, std::uint8_t index, std::span<const std::uint8_t> payload) {
    return FrameBytes(code, index, Bytes(payload.begin(), payload.end()));
}
inline Bytes Frame(std::uint8_t code, std::uint8_t index,
                   std::initializer_list<std::uint8_t> payload = {}) {
    return Frame(code, index, std::span<const std::uint8_t>(payload.begin(), payload.size()));
}

// Splits `bytes` into frames by their length fields, checking each header and
// checksum; fails the test on anything malformed.
inline std::vector<Bytes> Split(const Bytes& bytes) {
    std::vector<Bytes> frames;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 7 || bytes[pos] != 0xFF || bytes[pos + 1] != 0x55) {
            ADD_FAILURE() << "no frame header at byte " << pos;
            break;
        }
        const std::size_t length = bytes[pos + 2] | (bytes[pos + 3] << 8);
        if (bytes.size() - pos < length + 4) {
            ADD_FAILURE() << "frame at byte " << pos << " cut short";
            break;
        }
        Bytes f(bytes.begin() + std::ptrdiff_t(pos),
                bytes.begin() + std::ptrdiff_t(pos + length + 4));
        unsigned sum = 0;
        for (std::size_t i = 2; i + 1 < f.size(); ++i) sum += f[i];
        EXPECT_EQ(std::uint8_t(sum), f.back()) << "checksum of the frame with code " << int(f[4]);
        frames.push_back(std::move(f));
        pos += length + 4;
    }
    return frames;
}

// Exactly one well-formed frame.
inline Bytes One(const Bytes& bytes) {
    auto frames = Split(bytes);
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? Bytes{} : frames.front();
}

inline std::size_t LengthField(const Bytes& f) {
    return f.size() < 4 ? 0 : f[2] | (f[3] << 8);
}

}  // namespace orv::testwire
