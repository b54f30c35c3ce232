// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change detection: compares the edited areas of the image (CurrentMode,
// SystemBlock) with their sent copies in a fixed order and builds the frame of
// the first difference into the build record, updating the sent copy as it
// goes. With nothing changed it builds a level poll, so the link never idles.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Command.h"
#include "link/frame/CommandCode.h"

namespace orv {

// Builds exactly one frame into link.buildRecord and returns true. Called by
// the communication thread; takes linkLock.
bool NextChange(Command& link);

// One compared item of the fixed comparison order.
struct ChangeItem {
    enum class Area : std::uint8_t {
        Mode,    // CurrentMode against SentMode, offset into the ModeBlock
        Output,  // the same, offset into the OutputSet of EffectiveScene
        System,  // SystemBlock against SentSystem
    };
    enum class Kind : std::uint8_t {
        Whole,         // compared byte by byte, sent and copied whole
        LowNibble,     // only bits 0..3 compared, sent and copied
        HighNibble,    // only bits 4..7; the nibble travels in the index byte
        ValueInIndex,  // one byte that travels in the index byte, no payload
    };
    Area area;
    std::uint16_t offset;
    std::uint8_t size;
    std::uint8_t code;
    std::uint8_t index;
    Kind kind = Kind::Whole;
};

// The comparison order, groups 1..20 (the level poll follows when nothing differs).
std::span<const ChangeItem> ChangeOrder();

}  // namespace orv
