// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the value of a parameter frame lands in the processor's image: the
// inverse of the tool's comparison table. One function maps a frame's code and
// index (and, for a crossover, its side byte) onto an offset of the current
// mode or the system block.
//
// This map is written on purpose apart from the tool's parameter table
// (image/ParameterTable.h), from the processor's side of the protocol: the
// virtual processor is the independent counterpart the tests hold the tool
// against, so a wrong offset or index in either shows up as a difference
// instead of being shared by both. RoundTripTest holds the two against each
// other over every row of the table and every compared item.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "dsp/ImageBlock.h"

namespace orv {

struct CommandTarget {
    enum class Kind : std::uint8_t {
        Copy,        // size bytes from frame byte `from` go to `offset`
        IndexValue,  // the frame's index byte is the value (phantom, remote, input, scene)
        HighNibble,  // the index byte becomes the high nibble of the byte (pitch)
        LowNibble,   // the low nibble of frame byte `from` becomes the low nibble (sensitivity)
    };

    Kind kind = Kind::Copy;
    ImageBlock area = ImageBlock::Mode;
    std::size_t offset = 0;  // in the current mode or the system block
    std::size_t size = 1;    // bytes written (Copy)
    std::size_t from = 6;    // first frame byte of the value (Copy, LowNibble)
};

// The length field L every parameter and request code must carry; 0 for a code
// the tool never sends.
std::uint16_t ExpectedLength(std::uint8_t code);

// The target of a parameter frame (codes 1..24, 135, 137..139, 142) whose output
// fields belong to output set `outputSet` (0..2). Nothing for an unknown code, an
// index out of range or a crossover side byte other than 0 and 1.
std::optional<CommandTarget> LocateCommandTarget(std::span<const std::uint8_t> frame,
                                                 std::size_t outputSet);

// Offsets of the numbered items, shared with the tests.
std::optional<std::size_t> EqBandOffset(unsigned band, std::size_t outputSet);
std::optional<std::size_t> CrossoverPairOffset(unsigned pair, std::size_t outputSet);
// Output channel p-th in the order 0, 2, 3, 4, 6, 1, 5, 7 and its mix source of a
// level or button field number 8..32, 43..57.
struct MixField {
    std::size_t channel;
    std::size_t source;
};
std::optional<MixField> MixFieldOf(unsigned field);

}  // namespace orv
