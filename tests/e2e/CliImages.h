// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All-modes images the orv-cli tests start the virtual processor from.

#include <cstdint>
#include <string>

#include "SimProgram.h"
#include "dsp/TextFields.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "presets/AllModesFile.h"

namespace orv::testing {

inline ByteArea StoredIn(Bytes& dat, int k) {
    return ByteArea(dat.data() + layout::StoredMode(static_cast<std::size_t>(k)),
                    layout::mode::kSize);
}

// The tool's start-up image in every stored mode (named "MODE k"), mode 2
// current, master volumes music 60, mic 50, effect 40. The processor then
// plays exactly LoadDefaults' mode, so a test knows every byte of a record.
inline Bytes BaselineAllModes() {
    ParameterImage image;
    image.LoadDefaults();
    const ByteArea sys = image.SystemBlock();
    sys.Set(layout::sys::kLastMode, 2);
    sys.Set(layout::sys::kMusicMaster, 60);
    sys.Set(layout::sys::kMicMaster, 50);
    sys.Set(layout::sys::kEffectMaster, 40);
    image.AllModes().CopyFrom(layout::kAllModesSystem, sys, 0, layout::sys::kSize);
    for (int k = 1; k <= 21; ++k) {
        const ByteArea mode = image.StoredMode(k);
        mode.CopyFrom(image.CurrentMode());
        TextToField("MODE " + std::to_string(k),
                    mode.Sub(layout::mode::kName, layout::mode::kNameSize));
    }
    image.AllModes().Set(layout::kAllModesValid, 1);
    return AllModesFile::Capture(image);
}

// Every byte different from its neighbours and from mode to mode, link flags
// off (a save would copy linked channels), mode 3 current.
inline Bytes PatternAllModes() {
    Bytes dat(layout::kAllModesSize);
    for (std::size_t i = 0; i < dat.size(); ++i)
        dat[i] = static_cast<std::uint8_t>((i * 31 + i / 2712 * 7 + 1) & 0xFF);
    dat[layout::sys::kLastMode] = 3;
    for (int k = 1; k <= 21; ++k) {
        const ByteArea mode = StoredIn(dat, k);
        for (std::size_t flag :
             {layout::mode::kMicLink, layout::mode::kMusicLink, layout::mode::kLinkFront,
              layout::mode::kLinkCentreSub, layout::mode::kLinkRear, layout::mode::kLinkSurround})
            mode.Set(flag, 0);
    }
    dat[layout::kAllModesValid] = 1;
    return dat;
}

}  // namespace orv::testing
