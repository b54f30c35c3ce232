// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame as bytes, built independently of the link's builders so tests can
// compare against it: FF 55, u16 L, code, index, payload, additive checksum.

#include <cstdint>
#include <numeric>
#include <vector>

namespace orv {

inline std::vector<std::uint8_t> FrameBytes(std::uint8_t code, std::uint8_t index,
                                            const std::vector<std::uint8_t>& payload = {}) {
    const std::size_t length = payload.size() + 3;
    std::vector<std::uint8_t> f = {0xFF,
                                   0x55,
                                   static_cast<std::uint8_t>(length & 0xFF),
                                   static_cast<std::uint8_t>(length >> 8),
                                   code,
                                   index};
    for (std::uint8_t b : payload)
        f.push_back(b);  // (insert of an empty range trips a GCC 12 warning)
    f.push_back(static_cast<std::uint8_t>(std::accumulate(f.begin() + 2, f.end(), 0u)));
    return f;
}

}  // namespace orv
