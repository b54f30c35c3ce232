// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of a page's edit table: a control, what the user does to it, and
// the field of the image that must hold the result afterwards (with the
// partner control that shows the same value). The same rows, read the other
// way, say what Refresh must show.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "dsp/ByteArea.h"

namespace orv::test {

enum class Action { Drag, Type, Choose, Click };
// Where the field is: the block (record) of the channel shown, channel A's
// (the left one's), channel B's (the right one's), the system block, or
// CurrentMode itself.
enum class Where { Shown, BlockA, BlockB, System, Mode };
enum class Width { Byte, Word, HighNibble };

struct FieldCase {
    int id;
    Action action;
    int value;          // position, item, or the expected raw value of a typed text
    const char* typed;  // for Type
    Where where;
    std::size_t offset;  // within the area
    Width width;
    int partner;    // 0 for none
    int highlight;  // the graph element shown afterwards, -2 when not checked
    // The field holds value x scale (a time control over a field in 0.1 ms).
    int scale = 1;
};

inline int ReadField(const ByteArea& area, std::size_t offset, Width width) {
    switch (width) {
        case Width::Word:
            return area.GetU16(offset);
        case Width::HighNibble:
            return area.Get(offset) >> 4;
        case Width::Byte:
            break;
    }
    return area.Get(offset);
}

inline void WriteField(const ByteArea& area, std::size_t offset, Width width, int value) {
    switch (width) {
        case Width::Word:
            area.SetU16(offset, static_cast<std::uint16_t>(value));
            return;
        case Width::HighNibble:
            area.Set(offset, static_cast<std::uint8_t>((area.Get(offset) & 0x0F) | (value << 4)));
            return;
        case Width::Byte:
            break;
    }
    area.Set(offset, static_cast<std::uint8_t>(value));
}

inline std::size_t FieldBytes(Width width) {
    return width == Width::Word ? 2 : 1;
}

}  // namespace orv::test
