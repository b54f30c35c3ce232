// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of a page's group table. A page that serves several groups of
// channels with one layout (the output page: main, centre, subwoofer, rear,
// surround) names here the controls that not every group shows, and the
// controls whose text depends on the group. Controls without a row are shown
// in every group with the text of the control table.

#include <array>
#include <cstdint>

#include "pages/kit/ControlRow.h"

namespace orv {

inline constexpr int kMaxGroups = 8;

struct GroupRow {
    int id = 0;
    // Bit g set: the control is shown while group g is.
    std::uint32_t shownIn = ~std::uint32_t{0};
    // The control's text in group g; an empty text keeps the control table's.
    std::array<UiText, kMaxGroups> texts{};

    constexpr bool ShownIn(int group) const { return (shownIn >> group) & 1u; }
};

}  // namespace orv
