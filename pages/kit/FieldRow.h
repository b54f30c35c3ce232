// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a page's controls map onto the parameter image: the second table of a
// table-built page, beside its control table. A FieldRow ties a slider,
// numeric edit or list to a byte, a bit field of a byte or a little-endian
// u16, together with the partner control that shows the same value (a
// slider's value label or numeric edit, an edit's slider); tied to a button,
// it is an on/off byte (bind::Toggle). A
// CrossoverRow ties a list, a slider and an edit to the high-pass or
// low-pass filter of the curve the page shows, which writes its record. The
// FieldBinder walks both tables for the handlers and for Refresh.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "image/ParameterTable.h"

namespace orv {

struct FieldRow {
    int control = 0;
    // Kept in step with the control; 0 for none.
    int partner = 0;
    // A second control that shows the same value (a delay's distance label); 0 for none.
    int secondPartner = 0;
    // Which area of the image holds the field: a number the page resolves
    // (for example 0 the channel shown, 1 channel A, 2 the system block).
    int area = 0;
    std::size_t offset = 0;
    // 1 (a byte, or the bits of `mask` in it) or 2 (a little-endian u16).
    int width = 1;
    // The bits of the byte the value occupies, lowest set bit first; the
    // other bits are kept when the value is written.
    std::uint8_t mask = 0xFF;
    // The field holds the control's value times this (a time slider in steps
    // of 1 ms or 2 ms over a field in 0.1 ms); Refresh shows field / scale.
    int scale = 1;
};

// Short forms for the rows of a binding table.
namespace bind {

constexpr FieldRow Byte(int control, int partner, int area, std::size_t offset) {
    FieldRow field;
    field.control = control;
    field.partner = partner;
    field.area = area;
    field.offset = offset;
    return field;
}
constexpr FieldRow Word(int control, int partner, int area, std::size_t offset) {
    FieldRow field = Byte(control, partner, area, offset);
    field.width = 2;
    return field;
}
constexpr FieldRow Bits(int control, int partner, int area, std::size_t offset,
                            std::uint8_t mask) {
    FieldRow field = Byte(control, partner, area, offset);
    field.mask = mask;
    return field;
}
// An on/off button bound to a byte (a mute, an EQ bypass): a click writes 1
// into a byte that is 0 and 0 into any other value; the button shows pressed
// while the byte is not 0.
constexpr FieldRow Toggle(int button, int area, std::size_t offset) {
    return Byte(button, 0, area, offset);
}
// The field shown by one more control as well.
constexpr FieldRow AlsoShownBy(FieldRow field, int secondPartner) {
    field.secondPartner = secondPartner;
    return field;
}

// A u16 that holds the control's value times `scale`.
constexpr FieldRow ScaledWord(int control, int partner, int area, std::size_t offset,
                                  int scale) {
    FieldRow field = Word(control, partner, area, offset);
    field.scale = scale;
    return field;
}

// A control bound to a field of the parameter table (image/ParameterTable.h):
// the field of the record (or section) that lies at `record` in the area. The
// width, the bits and the stored value per control step are the field's.
constexpr FieldRow To(int control, int partner, int area, std::size_t record,
                          const param::Field& f) {
    FieldRow field = Byte(control, partner, area, record + f.offset);
    field.width = f.width;
    field.mask = f.mask;
    field.scale = f.step;
    return field;
}
// An on/off button bound to a field of the parameter table (see Toggle).
constexpr FieldRow Toggle(int button, int area, std::size_t record, const param::Field& f) {
    return To(button, 0, area, record, f);
}

}  // namespace bind

struct CrossoverRow {
    bool highPass = true;
    int list = 0;
    int slider = 0;
    int edit = 0;
};

namespace bind {

template <class T>
inline constexpr std::size_t kRowsIn = 1;
template <std::size_t N>
inline constexpr std::size_t kRowsIn<std::array<FieldRow, N>> = N;
template <std::size_t N>
inline constexpr std::size_t kRowsIn<FieldRow[N]> = N;

// A binding table put together from rows and runs of rows (a std::array or
// an array of FieldRow), in the order given.
template <class... Parts>
constexpr std::array<FieldRow, (kRowsIn<Parts> + ...)> Table(const Parts&... parts) {
    std::array<FieldRow, (kRowsIn<Parts> + ...)> rows{};
    std::size_t i = 0;
    const auto add = [&](const auto& part) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(part)>, FieldRow>) {
            rows[i++] = part;
        } else {
            for (const FieldRow& field : part) rows[i++] = field;
        }
    };
    (add(parts), ...);
    return rows;
}

// The high-pass and low-pass filters of the curve shown, for a page that
// names their controls kHighPassList, kHighPassSlider, kHighPassEdit and
// kLowPassList, kLowPassSlider, kLowPassEdit.
template <class Page>
constexpr std::array<CrossoverRow, 2> Crossovers() {
    return {{
        {true, Page::kHighPassList, Page::kHighPassSlider, Page::kHighPassEdit},
        {false, Page::kLowPassList, Page::kLowPassSlider, Page::kLowPassEdit},
    }};
}

}  // namespace bind

// The controls of one EQ band laid out on the page itself (not in a band
// strip): its type list, frequency edit, gain slider and gain edit (one
// value, shown by both) and Q edit. They edit band `band` of the curve the
// page shows through that band's EqFilter, which writes the band's record.
struct BandRow {
    int band = 0;
    int type = 0;
    int freq = 0;
    int gainSlider = 0;
    int gainEdit = 0;
    int q = 0;
};

}  // namespace orv
