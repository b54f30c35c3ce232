// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of the drop-down lists the pages share.

#include <QStringList>

namespace orv {

class PageLists {
public:
    // The 13 crossover slopes, in slope order (the same in both languages).
    static QStringList Slopes(bool chinese);
    // The EQ band types "BY", "P", "LS", "HS", in type order.
    static QStringList BandTypes(bool chinese);
    // "0" .. "9": exciter harmonics and timbre.
    static QStringList Digits(bool chinese);
};

}  // namespace orv
