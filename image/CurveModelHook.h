// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parameter image rebuilds the EQ curve models after it replaces records
// (loads, link copies, section resets). The models live above the image, so
// they register here; with no hook set, the image just changes bytes.

#include <cstddef>

#include "dsp/CurveKind.h"

namespace orv {

enum class OutputPair { Front, Rear, Surround };  // channel 0 -> 1, 4 -> 5, 6 -> 7

class CurveModelHook {
public:
    virtual ~CurveModelHook() = default;
    // Every model from the records of CurrentMode (outputs: the set of EffectiveScene).
    virtual void RebuildAll() = 0;
    // The model of one EQ section reset by ResetEqSection.
    virtual void RebuildSection(CurveKind section) = 0;
    virtual void RebuildMicB() = 0;
    virtual void RebuildMusicB() = 0;  // music B and its dynamic EQ
    // The right channel of the pair in all three output sets.
    virtual void RebuildOutputRight(OutputPair pair) = 0;
    // The models whose records lie in these bytes of CurrentMode (an undo wrote
    // them back); a hook that cannot tell rebuilds every model.
    virtual void RebuildRange(std::size_t offset, std::size_t length) {
        (void)offset;
        (void)length;
        RebuildAll();
    }
};

}  // namespace orv
