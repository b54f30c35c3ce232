// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual processor's factory modes hold only values the tool's own
// controls can hold: every named field of every stored mode and of the
// current mode lies within its range, so a read-back shows no value the
// tool could not have set.
#include <gtest/gtest.h>

#include <string>

#include "dsp/ByteArea.h"
#include "image/ParameterNames.h"
#include "sim/VirtualProcessor.h"

namespace orv {
namespace {

TEST(FactoryModesTest, EveryNamedFieldIsWithinItsRange) {
    VirtualProcessor processor;
    for (int k = 0; k <= 21; ++k) {
        auto mode = k == 0 ? processor.CurrentMode() : processor.StoredMode(k);
        const ByteArea modeArea(mode.data(), mode.size());
        const auto system = processor.SystemBlock();
        const ByteArea systemArea(system.data(), system.size());
        for (const ParameterRow& entry : ParameterTable()) {
            const bool inMode = entry.area == ImageBlock::Mode;
            if (!inMode && k != 0) continue;
            const int raw = ReadParameter(entry, inMode ? modeArea : systemArea, 1);
            EXPECT_GE(raw, entry.rawMin) << "mode " << k << " " << entry.name;
            EXPECT_LE(raw, entry.rawMax) << "mode " << k << " " << entry.name;
        }
    }
}

}  // namespace
}  // namespace orv
