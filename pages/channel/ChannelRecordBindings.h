// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binding rows of the records that the music and the mic channels both
// have, laid out alike (their fields in image/ParameterTable.h): the noise
// gate, the limiter and the bass and treble exciters. A page names the controls as static members
// of the same names (kGateThresholdSlider and kGateThresholdLabel,
// kBassFreqSlider and kBassFreqEdit, kTrebleTimbreList, …) and says in which
// area and where in it each record lies; bind::Table puts the runs into its
// binding table.

#include <array>
#include <cstddef>

#include "image/ImageLayout.h"
#include "pages/kit/FieldRow.h"

namespace orv::bind {

// Threshold, attack and release of the noise gate at `at`.
template <class Page>
constexpr std::array<FieldRow, 3> Gate(int area, std::size_t at) {
    namespace G = param::gate;
    return {{
        To(Page::kGateThresholdSlider, Page::kGateThresholdLabel, area, at, G::kThreshold),
        To(Page::kGateAttackSlider, Page::kGateAttackLabel, area, at, G::kAttack),
        To(Page::kGateReleaseSlider, Page::kGateReleaseLabel, area, at, G::kRelease),
    }};
}

// Threshold, attack, release and ratio of the limiter at `at`.
template <class Page>
constexpr std::array<FieldRow, 4> Limiter(int area, std::size_t at) {
    namespace M = param::limiter;
    return {{
        To(Page::kLimiterThresholdSlider, Page::kLimiterThresholdLabel, area, at, M::kThreshold),
        To(Page::kLimiterAttackSlider, Page::kLimiterAttackLabel, area, at, M::kAttack),
        To(Page::kLimiterReleaseSlider, Page::kLimiterReleaseLabel, area, at, M::kRelease),
        To(Page::kLimiterRatioSlider, Page::kLimiterRatioLabel, area, at, M::kRatio),
    }};
}

// The bass exciter at `bass` and the treble exciter at `treble`: each its
// frequency (slider and edit, each the other's partner), harmonics and timbre.
template <class Page>
constexpr std::array<FieldRow, 8> Exciters(int area, std::size_t bass, std::size_t treble) {
    namespace X = param::exciter;
    return {{
        To(Page::kBassFreqSlider, Page::kBassFreqEdit, area, bass, X::kFreq),
        To(Page::kBassFreqEdit, Page::kBassFreqSlider, area, bass, X::kFreq),
        To(Page::kBassHarmonicsList, 0, area, bass, X::kHarmonics),
        To(Page::kBassTimbreList, 0, area, bass, X::kTimbre),
        To(Page::kTrebleFreqSlider, Page::kTrebleFreqEdit, area, treble, X::kFreq),
        To(Page::kTrebleFreqEdit, Page::kTrebleFreqSlider, area, treble, X::kFreq),
        To(Page::kTrebleHarmonicsList, 0, area, treble, X::kHarmonics),
        To(Page::kTrebleTimbreList, 0, area, treble, X::kTimbre),
    }};
}

}  // namespace orv::bind
