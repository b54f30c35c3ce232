// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/SignalChain.h"

namespace orv {

void SignalChain::Clear() {
    // Old entries stay in the array, but Sections() spans just the first count_ of them.
    count_ = 0;
    gain_ = 1.0;
    delayMs_ = 0.0;
    muted_ = false;
}

void SignalChain::AddBand(const BandValues& band) {
    if (IsFlat(band) || count_ == kMaxSections) return;
    sections_[count_++] = Section{true, band, {}};
}

void SignalChain::AddCrossover(const CrossoverValues& crossover) {
    if (IsFlat(crossover) || count_ == kMaxSections) return;
    // The band stays at its defaults; isBand tells a reader which record holds the values.
    sections_[count_++] = Section{false, {}, crossover};
}

}  // namespace orv
