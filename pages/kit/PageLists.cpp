// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/PageLists.h"

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"

namespace orv {

QStringList PageLists::Slopes(bool) {
    QStringList items;
    for (std::string_view text : kCrossoverSlopeText) {
        items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return items;
}

QStringList PageLists::BandTypes(bool) {
    QStringList items;
    for (std::string_view text : kEqBandTypeText) {
        items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return items;
}

QStringList PageLists::Digits(bool) {
    QStringList items;
    for (int i = 0; i <= 9; ++i) items << QString::number(i);
    return items;
}

}  // namespace orv
