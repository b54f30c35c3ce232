// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The response of a signal chain at the 420 grid points: the complex value
// (sections multiplied, times the gain, times e^(-j 2 pi f tau) for the
// delay tau at the quantised evaluation frequency of the filters), its
// magnitude in dB, its phase wrapped to -180 .. +180 degrees and its group
// delay in milliseconds (the sections' analytic group delays plus tau). A
// silent chain (muted, or no gain) is 0 everywhere: -inf dB, and neither
// phase nor group delay (NaN).
//
// ChainCalculator computes it and keeps the response of every section it has
// met (up to a bound), keyed by the section's values: a drag step changes one
// section, so only that one is computed again and the rest is a product of
// kept arrays. Used by one thread at a time.

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "dsp/GridFrequencies.h"
#include "dsp/SignalChain.h"

namespace orv {

struct ChainResponse {
    std::array<std::complex<double>, kGridPoints> value{};
    std::array<double, kGridPoints> groupDelayMs{};
    bool silent = true;

    double Db(std::size_t k) const;
    double PhaseDeg(std::size_t k) const;
    double GroupDelayMs(std::size_t k) const;
};

class ChainCalculator {
public:
    // Section responses kept at most; about 10 KB each.
    static constexpr std::size_t kKeptSections = 128;

    void Compute(const SignalChain& chain, ChainResponse& out);
    std::size_t KeptSections() const { return kept_.size(); }

private:
    const SectionResponse& SectionOf(const SignalChain::Section& section);

    std::unordered_map<std::uint64_t, std::unique_ptr<SectionResponse>> kept_;
};

// Outputs summed at the seat: the complex sum of their chains and, beside
// it, the sum of their magnitudes (what they would give if they were all in
// phase), both in dB; -inf where nothing plays.
struct SumResponse {
    std::array<std::complex<double>, kGridPoints> value{};
    std::array<double, kGridPoints> inPhase{};  // sum of |H| (linear)

    double Db(std::size_t k) const;
    double InPhaseDb(std::size_t k) const;
};

void SumChains(std::span<const ChainResponse* const> chains, SumResponse& out);

}  // namespace orv
