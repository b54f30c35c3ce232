// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqChannelShape.h"

namespace orv {

EqChannelShape EqChannelShape::Of(const CurveModel& model) {
    EqChannelShape shape;
    shape.bandCount = model.BandCount();
    const EqFilter* first = model.GetAt(0);
    // The dynamic EQ's bands keep their gain within -12 .. +12 dB, as its editors do.
    if (first && first->GainLimit12()) shape.gainRawMin = 60;
    shape.hasCrossovers = model.GetHighPass() != nullptr && model.GetLowPass() != nullptr;
    return shape;
}

}  // namespace orv
