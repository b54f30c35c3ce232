// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Computes what a signal chain plays (ChainResponse) and keeps the response
// of every section it has met (up to a bound), keyed by the section's
// values: a drag step changes one section, so only that one is computed
// again and the rest is a product of kept arrays. Used by one thread at a
// time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "dsp/ChainResponse.h"
#include "dsp/SignalChain.h"

namespace orv {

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

}  // namespace orv
