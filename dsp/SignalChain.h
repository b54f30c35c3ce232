// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one output channel plays, as values: the filter sections it passes
// through in signal order, a linear gain, a delay and whether it is muted.
// The image layer fills it from the records (image/OutputChain.h); this
// layer knows nothing of the image. Flat sections are left out when added,
// so a chain holds only what shapes the sound.

#include <array>
#include <cstddef>
#include <span>

#include "dsp/SectionResponse.h"

namespace orv {

class SignalChain {
public:
    // Room for a mic channel's 20 bands and two crossovers ahead of an
    // output's ten bands and two crossovers, and more.
    static constexpr std::size_t kMaxSections = 48;

    struct Section {
        bool isBand = true;
        BandValues band;
        CrossoverValues crossover;
    };

    // Empty: no sections, gain 1, no delay, not muted.
    void Clear();
    // Appends a section unless it is flat. A chain that is full drops further
    // sections (no channel of the processor has that many).
    void AddBand(const BandValues& band);
    void AddCrossover(const CrossoverValues& crossover);
    // Multiplies the chain's linear gain (a mix level of 0 silences it).
    void ScaleGain(double gain) { gain_ *= gain; }
    void AddDelayMs(double ms) { delayMs_ += ms; }
    void SetMuted(bool muted) { muted_ = muted; }

    std::span<const Section> Sections() const { return {sections_.data(), count_}; }
    double Gain() const { return gain_; }
    double DelayMs() const { return delayMs_; }
    bool Muted() const { return muted_; }
    // Muted, or with no gain left: the chain plays nothing.
    bool Silent() const { return muted_ || gain_ == 0.0; }

private:
    std::array<Section, kMaxSections> sections_{};
    std::size_t count_ = 0;
    double gain_ = 1.0;
    double delayMs_ = 0.0;
    bool muted_ = false;
};

}  // namespace orv
