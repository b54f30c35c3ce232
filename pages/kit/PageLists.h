// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of the drop-down lists the pages share, and of any list field of
// the parameter table: the texts are written once in the core
// (dsp/ValueFormats.h, dsp/EqBandType.h, dsp/CrossoverSlope.h), the same in
// both languages.

#include <QStringList>

#include "controls/TextItems.h"
#include "image/ParameterTable.h"

namespace orv {

class PageLists {
public:
    // The 13 crossover slopes, in slope order (the same in both languages).
    static QStringList Slopes(bool chinese);
    // The EQ band types "BY", "P", "LS", "HS", in type order.
    static QStringList BandTypes(bool chinese);
    // "0" .. "9": exciter harmonics and timbre.
    static QStringList Digits(bool chinese);
    // The texts of a list field, in value order: PageLists::Of<param::mic::kFeedback>.
    template <const param::Field& field>
    static QStringList Of(bool) {
        return TextItems(field.texts);
    }
};

}  // namespace orv
