// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/ChainCalculator.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/ResponseTerms.h"

namespace orv {
namespace {

// Multiplies section responses into one chain response over the frequency grid. Compute starts
// each point from the chain's gain and delay, then takes in the sections one by one, adding their
// group delays on the way. SectionOf supplies each section from kept_, under the number KeyOf
// packs from its values, and computes it only when that number is new. A reference from SectionOf
// holds only until the next call, which may empty kept_, so Compute finishes with one section
// before it asks for the next.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSamplesPerMs = response::kSampleRate / 1000.0;

// Each value gets its own bit field, and bit 48 marks a band, so a band and a crossover can never
// share a key. The mask keeps a negative value inside its field: -1 in 8 bits becomes 255 instead
// of setting every higher bit.
std::uint64_t KeyOf(const SignalChain::Section& s) {
    const auto u = [](int v, int bits) {
        return static_cast<std::uint64_t>(v) & ((std::uint64_t{1} << bits) - 1);
    };
    if (s.isBand)
        return (std::uint64_t{1} << 48) | (u(s.band.type, 8) << 32) |
               (u(s.band.freqIndex, 16) << 16) | (u(s.band.gainRaw, 8) << 8) | u(s.band.qIndex, 8);
    return (u(s.crossover.slope, 8) << 32) | (u(s.crossover.freqIndex, 16) << 16) |
           (s.crossover.highPass ? 1u : 0u);
}

}  // namespace

const SectionResponse& ChainCalculator::SectionOf(const SignalChain::Section& section) {
    const std::uint64_t key = KeyOf(section);
    if (auto it = kept_.find(key); it != kept_.end()) return *it->second;
    // A long drag meets a new position every step; the old ones go at once.
    if (kept_.size() >= kKeptSections) kept_.clear();
    auto response = std::make_unique<SectionResponse>();
    if (section.isBand)
        ComputeSection(section.band, *response);
    else
        ComputeSection(section.crossover, *response);
    return *kept_.emplace(key, std::move(response)).first->second;
}

void ChainCalculator::Compute(const SignalChain& chain, ChainResponse& out) {
    out.silent = chain.Silent();
    if (out.silent) {
        out.value.fill({0.0, 0.0});
        out.groupDelayMs.fill(kNaN);
        return;
    }
    const response::GridTrig& g = response::Grid();
    const double tau = chain.DelayMs() / 1000.0;
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        // The delay turns the phase and leaves the magnitude alone: 1 ms at 500 Hz gives -pi, half
        // a turn.
        out.value[k] = std::polar(chain.Gain(), -2.0 * std::numbers::pi * g.hz[k] * tau);
        out.groupDelayMs[k] = chain.DelayMs();
    }
    for (const SignalChain::Section& section : chain.Sections()) {
        const SectionResponse& r = SectionOf(section);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            out.value[k] *= r.value[k];
            out.groupDelayMs[k] += r.delaySamples[k] / kSamplesPerMs;
        }
    }
}

}  // namespace orv
