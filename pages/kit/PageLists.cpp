// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/PageLists.h"

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueFormats.h"

namespace orv {

// Turns the core's fixed text tables into list items; the language argument stays unnamed because
// no text here depends on it.
QStringList PageLists::Slopes(bool) {
    return TextItems(kCrossoverSlopeText);
}

QStringList PageLists::BandTypes(bool) {
    return TextItems(kEqBandTypeText);
}

QStringList PageLists::Digits(bool) {
    return TextItems(text::kDigits);
}

}  // namespace orv
