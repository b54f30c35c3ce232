// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocks the read-back after the handshake asks the processor for. The
// window reads them all: the names of the current and the 21 stored modes (22
// reads), the system block and the current mode. A command that uses only
// some blocks reads only those and does not wait for the rest.

namespace orv {

struct ReadBackBlocks {
    bool modeNames = true;
    bool system = true;
    bool currentMode = true;

    static constexpr ReadBackBlocks Everything() { return {}; }
    static constexpr ReadBackBlocks Nothing() { return {false, false, false}; }
    // What a tuning is: the system block and the current mode.
    static constexpr ReadBackBlocks Tuning() { return {false, true, true}; }
    static constexpr ReadBackBlocks SystemOnly() { return {false, true, false}; }
    static constexpr ReadBackBlocks CurrentModeOnly() { return {false, false, true}; }

    bool operator==(const ReadBackBlocks&) const = default;
};

}  // namespace orv
